// Boards drawn as text for the rules tests: rows from the top (row 7) down; 'X' a square of colour 1,
// 'S' one carrying a star, 'B' one carrying a bomb, '.' empty.
#pragma once

#include <string>
#include <vector>

#include "game/model/GameState.h"

inline model::Board boardFrom(const std::vector<std::string>& rows) {
  model::Board board;
  for (int i = 0; i < model::kSide; ++i) {
    for (int col = 0; col < model::kSide; ++col) {
      const char c = rows.at(i).at(col);
      if (c == '.') continue;
      const model::Mark mark = c == 'S' ? model::Mark::Star : c == 'B' ? model::Mark::Bomb : model::Mark::None;
      board.put(model::kSide - 1 - i, col, 1, mark);
    }
  }
  return board;
}

inline std::vector<std::string> boardText(const model::Board& board) {
  std::vector<std::string> rows;
  for (int row = model::kSide - 1; row >= 0; --row) {
    std::string line;
    for (int col = 0; col < model::kSide; ++col) {
      const model::Mark mark = board.markAt(row, col);
      line += !board.isOccupied(row, col) ? '.' : mark == model::Mark::Star ? 'S' : mark == model::Mark::Bomb ? 'B' : 'X';
    }
    rows.push_back(line);
  }
  return rows;
}

inline model::GameState stateWith(model::Mode mode, const std::vector<std::string>& rows,
                                  std::initializer_list<int> kinds) {
  model::GameState state;
  state.mode = mode;
  state.board = boardFrom(rows);
  int slot = 0;
  for (int kind : kinds) state.tray[slot++] = model::Piece{kind, 3, model::Mark::None, false};
  return state;
}
