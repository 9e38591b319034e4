// The toolkit's file helpers: the asset search order and saving a node as a picture.
#pragma once

#include <string>

namespace eng {
class CallFunc;
class Node;
}  // namespace eng

// Puts path first in the asset search paths.
void zub_SetFirstSearchPath(const std::string& path);

// Draws node offscreen and saves it as a PNG in the writable directory, under name (or, when empty, one
// made from the local time: year_month_day_hour_minute_second.png, months counted from 0). Only the
// latest saved picture is kept: once the new one is written, the one recorded under "preSaveImageFile"
// is deleted and the new full path recorded. Then the first form runs callback; with copyToGallery the
// picture is handed to the host's gallery, and with showTip too a message box says whether that worked.
// False, with nothing deleted or recorded, when the picture cannot be made or written.
bool zub_SaveToFile(eng::Node* node, eng::CallFunc* callback, const std::string& name, bool copyToGallery,
                    bool showTip);
// The same without a callback; the file name is prefix + name.
bool zub_SaveToFile(eng::Node* node, const std::string& name, bool copyToGallery, bool showTip,
                    const std::string& prefix);
