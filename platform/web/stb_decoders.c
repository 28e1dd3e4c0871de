/* The web build's PNG and Ogg Vorbis decoders (stb_image, stb_vorbis), in a
   translation unit of their own: the desktop build uses libpng and
   libvorbisfile instead. */
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
