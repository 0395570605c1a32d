#pragma once
// Where an application keeps its data by the XDG rules, from the environment.
#include <optional>
#include <string>

namespace engine {

// $XDG_DATA_HOME/<app>/ when it is an absolute path, else $HOME/.local/share/<app>/ when HOME
// is one; nothing when neither is. A relative value is ignored, as the rules say: it would
// make the folder depend on where the process was started.
std::optional<std::string> dataHomeFolder(const std::string& app);

}  // namespace engine
