// The implementations of the header-only libraries the engine uses (tinygltf, stb_image,
// stb_image_write), for builds that have no shared library holding them. Natively,
// Debian's libtinygltf and libstb already hold them, so this file is not compiled there.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION

// tiny_gltf.h includes stb_image.h and stb_image_write.h itself.
#include <tiny_gltf.h>
