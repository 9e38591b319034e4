// The toolkit's picture lookup and the asset decoder the start-up installs in the file loader.
#pragma once

#include <cstddef>
#include <string>

namespace eng {
class SpriteFrame;
}

// The cached frame of that name; else the whole image file of that name; else an empty frame (size 0)
// carrying the name. Never null. The frame is autoreleased unless it came from the cache: retain to keep it.
eng::SpriteFrame* zub_GetSpriteFrame(const std::string& name);

// Scrambled assets end in the 12-byte tag "dataencrypto": the tag is cut off and every byte before it is
// XOR-ed with the key's low byte. Anything else (shorter than the tag, or another ending) is left as is.
// Both match the file loader's decode hook; the file name is not used.
void zub_DataDecodeFun(const std::string& fileName, unsigned char* buffer, size_t* size, int key);
// The same, then a zero byte at the new end so the text can be read in place. The buffer must have one
// byte to spare past *size, as the file loader's buffers do.
void zub_DataDecodeFun_plist(const std::string& fileName, unsigned char* buffer, size_t* size, int key);

// The rest of the toolkit's helpers, so this one header gives them all.
#include "game/guilib/Classes/gui/CStrinCfg.h"
#include "game/guilib/Classes/gui/zubEffectHelper.h"
#include "game/guilib/Classes/gui/zubFileHelper.h"
#include "game/guilib/Classes/gui/zubNodeHelper.h"
#include "game/guilib/Classes/gui/zubSoundHelper.h"
#include "game/guilib/Classes/gui/zubTextHelper.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"
