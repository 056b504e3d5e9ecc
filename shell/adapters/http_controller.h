#pragma once
// Holds the address of a remote game-config file. Nothing fetches it: a
// downloaded config would be unchecked outside input.
#include <string>

namespace ETModel {

class httpController {
public:
    static httpController& httpInstance();
    std::string RecommendedPath;

private:
    httpController();
};

}  // namespace ETModel
