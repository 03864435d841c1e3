#pragma once

namespace ProgMain {

// The first screen: title picture and music, Start and Exit. Returns after Start.
void TitleScreen();

}  // namespace ProgMain
