// The texts of --help (options, keys, where the data lives and the environment) and --version.
// dist/blockgrid.6.in says the same at more length; keep the two in step.
#include "host/HostOptions.h"

namespace host {

// Returns the help and version texts as strings; neither function prints, reads the options or
// keeps state, so the same argument gives the same text in whatever order they are called. The
// option list restates by hand what parseArguments() accepts and what HostOptions starts with: a
// 360x640 window, a screenshot after 1 second, and the four languages that applyLanguage() names
// in its warning. Nothing ties these together at build time, so a new option or a changed default
// has to be carried over here as well.
std::string usageText(const std::string& program) {
  // Adjacent literals are joined by the language before + is applied, so everything from "
  // [options]" down is one constant and `program` goes in once, on the first line. A line needs
  // its own \n, or it runs into the next one. In the option list the descriptions start after 25
  // characters: --automation-draw takes 6 of indent and 17 of name, which leaves just 2 spaces, so
  // a longer name would push its description out of the column.
  return "Usage: " + program + " [options]\n"
         "An 8x8 block-placement puzzle: drop pieces on the board, full rows and columns clear.\n"
         "\n"
         "Options (--name=value and --name value both work; -- ends the options):\n"
         "  -h, --help             show this text\n"
         "      --version          show the version, copyright and licence\n"
         "      --window WxH       window size (default 360x640, or the size of the last run)\n"
         "      --fullscreen       fill the screen\n"
         "      --ads              show stand-in banner and full-screen ads (default: none, as when no ad is\n"
         "                         available; the rewarded video, a stand-in too, is offered either way)\n"
         "      --no-ads           no ads at all: no banner, no full-screen ad, no rewarded video (so no\n"
         "                         continue by video and no video piece)\n"
         "      --data-dir DIR     keep settings, saved games and the events log in DIR\n"
         "      --assets DIR       read the game's assets from DIR\n"
         "      --lang LANG        language of the texts (en, es, pt, ru; default: the desktop's)\n"
         "      --seed N           deal the pieces from seed N (same seed and moves: same game)\n"
         "      --automation       read JSON commands on stdin, answer on stdout (docs/automation.md)\n"
         "      --automation-draw  as --automation, drawing every frame\n"
         "      --screenshot FILE  write a PNG of the screen, then quit (runs without a display too)\n"
         "      --after SECONDS    when to take the screenshot (default 1)\n"
         "      --replay FILE      play a recorded game back (a .journal file; the best game of each mode is\n"
         "                         kept in the data folder's replays/); with --automation too\n"
         "\n"
         "Keys:\n"
         "  mouse or touch         drag a piece onto the board; press buttons\n"
         "  1 2 3, Tab, Shift+Tab  select a tray piece\n"
         "  arrows or W A S D      move the selected piece on the board; between buttons, move the focus ring\n"
         "  Enter or Space         place the piece; press the focused button\n"
         "  Escape or Backspace    put the piece back; back (close a dialog, pause menu, home, quit)\n"
         "  R                      rotation power (survival)\n"
         "  P                      pause menu\n"
         "  Ctrl+Z                 undo (practice)\n"
         "  Ctrl+N                 new game of the mode (asks while one is in progress)\n"
         "  F1 or ?                help: the rules, the scoring, the modes, the keys\n"
         "  F11 or Alt+Enter       fullscreen on and off\n"
         "  Ctrl+Q                 quit (a game in progress is saved)\n"
         "  game controller        d-pad or left stick move, A place/press, B back, X turn,\n"
         "                         shoulders cycle pieces, Start pause\n"
         "A game in progress is saved when the window is closed or minimised; losing focus pauses it.\n"
         "\n"
         "Files:\n"
         "  data folder            $BLOCKGRID_DATA_DIR, else $XDG_DATA_HOME/blockgrid, else\n"
         "                         ~/.local/share/blockgrid: settings.db (settings, records, saved games,\n"
         "                         window state), leaderboards.json\n"
         "  state folder           $XDG_STATE_HOME/blockgrid, else ~/.local/state/blockgrid, or the\n"
         "                         data folder that --data-dir or BLOCKGRID_DATA_DIR names: events.jsonl\n"
         "  saved pictures         the pictures folder of ~/.config/user-dirs.dirs, else ~/Pictures\n"
         "\n"
         "Environment:\n"
         "  BLOCKGRID_DATA_DIR     the data folder\n"
         "  BLOCKGRID_ASSETS       the asset folder (--assets wins)\n"
         "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG   the desktop's language\n"
         "  XDG_DATA_HOME, XDG_STATE_HOME, XDG_CONFIG_HOME, XDG_PICTURES_DIR   the usual XDG folders\n"
         "  DISPLAY, WAYLAND_DISPLAY   the display; with neither set, the game runs only with\n"
         "                         --screenshot or --automation\n"
         "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   SDL's drivers (offscreen and dummy run headless)\n";
}

// The version comes from the caller and goes in unaltered after the lower-case program name and
// one space, so a script can read it as the rest of the first line.
std::string versionText(const std::string& version) {
  // Only the first line varies; the remaining lines are one joined constant. The program with its
  // art and the bitmap fonts are under different licences, so the two are named separately. The
  // text ends with a newline, like the help text, so a caller need not add one.
  return "blockgrid " + version + "\n"
         "Copyright 2026-2027 The Blockgrid developers\n"
         "Licence: MIT (the program and its generated art); the bitmap fonts drawn from Comfortaa:\n"
         "SIL Open Font License 1.1. This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace host
