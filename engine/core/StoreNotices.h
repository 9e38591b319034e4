// What the settings store tells the player when progress cannot be kept: each text once, in English, with a
// key by which the host shows it in the player's language (the engine has no string table of its own).
#pragma once

#include <string>

namespace eng::store_notice {

struct Notice {
  const char* key;
  const char* english;
};

inline constexpr Notice kTitle{"store_title", "Progress cannot be saved"};
inline constexpr Notice kDiskFull{"store_disk_full", "The disk is full."};
inline constexpr Notice kCannotWrite{"store_cannot_write", "The saved data cannot be written."};
inline constexpr Notice kInUse{"store_in_use", "The saved data is in use."};
inline constexpr Notice kCannotOpen{"store_cannot_open", "The saved data cannot be opened."};
inline constexpr Notice kFolderUnwritable{"store_folder_unwritable", "The data folder cannot be written."};
inline constexpr Notice kDiskError{"store_disk_error", "The disk reported an error."};
inline constexpr Notice kNoMemory{"store_no_memory", "Out of memory."};
inline constexpr Notice kDamaged{"store_damaged", "The saved data is damaged."};

inline constexpr Notice kAll[] = {kTitle,           kDiskFull,  kCannotWrite, kInUse,  kCannotOpen,
                                  kFolderUnwritable, kDiskError, kNoMemory,    kDamaged};

// The notice whose English text this is; null for any other text.
inline const Notice* find(const std::string& english) {
  for (const Notice& notice : kAll) {
    if (english == notice.english) return &notice;
  }
  return nullptr;
}

}  // namespace eng::store_notice
