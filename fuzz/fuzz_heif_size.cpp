// HEIF boxes and HEVC sequence parameters, read to size a decode before libheif starts it.
#include "engine/HeifDecodeSize.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    rodad::heifDecodeSize(file);
    return 0;
}
