/*
 * Keeps one record for the whole process, built at first use.
 */
#include "level/const_value_manager.h"

ConstValueManager& ConstValueManager::inst() {
    static ConstValueManager record;
    return record;
}
