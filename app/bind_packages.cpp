/*
 * Registers one callback for each package name, leaving it to the shell to run the BindAll calls.
 */
#include "bind_packages.h"

#include "RulesFit/RulesFitBinder.h"
#include "UIQuillor/UIQuillorBinder.h"
#include "shell/packages.h"

void bindGamePackages() {
    shell::setBinder("UIQuillor", [] { UIQuillor::UIQuillorBinder::BindAll(); });
    shell::setBinder("RulesFit", [] { RulesFit::RulesFitBinder::BindAll(); });
}
