#pragma once

namespace ProgSelect {

// Practice mode: pick one game, play it, come back; Back returns to the mode select.
void PracticeMenu();

}  // namespace ProgSelect
