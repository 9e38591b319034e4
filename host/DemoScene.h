// A small scene that shows the engine draws: sprites from a sheet, a nine-slice panel and a filling bar
// when the generated assets are there, coloured squares when they are not. Stands in for the game's
// first screen until its start-up code exists.
#pragma once

namespace host {

// Sets the design resolution, the asset search path and the image decoder, then runs the demo scene.
void showDemoScene();

}  // namespace host
