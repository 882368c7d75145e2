// The one translation unit that compiles the stb image reader and writer.
#ifdef GRIDHOLD_PNG_ZLIB
#include <zlib.h>

#include <cstdlib>

// PNG pictures (screenshots) are deflated by zlib at its fastest level: stb's own compressor took
// most of a second for a phone-sized screenshot on a slow machine, four times zlib's time.
static unsigned char* DeflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) == Z_OK) {
        *outLength = static_cast<int>(size);
        return out;
    }
    std::free(out);
    return nullptr;
}
#define STBIW_ZLIB_COMPRESS DeflateFast
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
