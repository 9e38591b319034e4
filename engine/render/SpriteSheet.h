// Sprite sheets: a property list of frame rectangles in one page image, registered in the frame cache.
// Format: root dict with "texture" (page file relative to the plist's folder), "width", "height" and
// "frames" (name -> dict of integers x, y, w, h, offsetX, offsetY, sourceW, sourceH and boolean rotated).
#pragma once

#include <string>

namespace eng {

class Texture2D;

// Loads the page named by the plist through the texture cache (none when headless: the frames are still
// registered, with their sizes, so layouts work without a GPU). Returns the number of frames registered,
// or -1 (one log line) when the plist cannot be read or is not a sheet. A frame with bad fields is skipped
// with a log line; the others still load.
int loadSpriteSheet(const std::string& plistName);
// The same with a page already loaded (for instance by an asynchronous load); null as when headless.
int loadSpriteSheet(const std::string& plistName, Texture2D* texture);
// The same with the page given as an image name for the texture cache.
int loadSpriteSheet(const std::string& plistName, const std::string& textureName);
// Removes every frame the plist names from the frame cache; returns how many were present.
int unloadSpriteSheet(const std::string& plistName);

}  // namespace eng
