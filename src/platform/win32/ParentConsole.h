// The game is a window program: started from the Start menu it opens no console.
// Started from a console, what it says on stdout and stderr goes there.
#pragma once

namespace platform {

// Binds stdout and stderr to the console of the process that started the game,
// when there is one and they do not already go to a file or a pipe.
void UseParentConsole();

}  // namespace platform
