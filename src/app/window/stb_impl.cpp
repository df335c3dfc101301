// The single definitions of the stb functions the front end uses: PNG writing for screenshots,
// and the font rasteriser and rectangle packer that the system's Dear ImGui library is built
// against (it ships them as references to the system stb, not compiled in).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
