// copyToPhoto on the desktop: a copy of an image file into the user's pictures folder. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace host::toolkit {

// $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; empty when neither can be found.
std::filesystem::path picturesDirectory();

// Copies the regular file `source` into `folder` (created if missing) under `name`. A name that is empty, "."
// or "..", or holds a path separator or a NUL, is refused. An existing picture is never overwritten: the copy
// gets "name-2.png", "name-3.png", ... instead. False (and one log line) when nothing was stored.
bool copyIntoFolder(const std::filesystem::path& source, const std::string& name, const std::filesystem::path& folder);

}  // namespace host::toolkit
