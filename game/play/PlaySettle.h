// Whether a game screen is between moves: nothing slides, flies, turns, clears or counts down. A position
// taken then is whole; the automation interface reports the opposite as busy.
#pragma once

class GameLayer;

bool isPlaySettled(GameLayer& screen);
