// The file side of the text layer in one include: streams and the
// stream-read error, whole-file text loading, and paths.
#pragma once

#include "text/load_text.h"
#include "text/paths.h"
#include "text/stream.h"
