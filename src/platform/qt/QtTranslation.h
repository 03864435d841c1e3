// Qt's own strings (the Yes/No box's buttons) in Japanese.
#pragma once

#include <QTranslator>

#include <memory>

namespace platform {

// Loads qtbase_ja from Qt's translations folder and installs it in the running
// application; uninstalled when the returned translator goes. Null when missing.
std::unique_ptr<QTranslator> InstallQtTranslation();

}  // namespace platform
