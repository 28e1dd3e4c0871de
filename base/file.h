// The file side of the text layer in one include: streams and the
// stream-read error, whole-file text loading, and paths.
#pragma once

#include "base/load_text.h"
#include "base/paths.h"
#include "base/stream.h"
