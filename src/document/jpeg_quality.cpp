#include "document/jpeg_quality.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The tables of the JPEG standard's Annex K, in natural order.
constexpr JpegQuantTable kLuminance = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                       14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                       18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                       49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr JpegQuantTable kChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                         24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                         99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

std::uint64_t Sum(const JpegQuantTable& table)
{
    std::uint64_t sum = 0;
    for (unsigned v : table)
        sum += v;
    return sum;
}

// The four entries the estimate samples: two of the first table, two of the second.
std::uint64_t Sample(std::span<const JpegQuantTable> tables)
{
    std::uint64_t sample = std::uint64_t(tables[0][2]) + tables[0][53];
    if (tables.size() > 1)
        sample += std::uint64_t(tables[1][0]) + tables[1][63];
    return sample;
}

} // namespace

JpegQuantTable ScaledJpegTable(int table, int quality)
{
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    JpegQuantTable scaled = table == 0 ? kLuminance : kChrominance;
    for (unsigned& v : scaled)
        v = static_cast<unsigned>(std::clamp((static_cast<long>(v) * scale + 50) / 100, 1L, 255L));
    return scaled;
}

int EstimateJpegQuality(std::span<const JpegQuantTable> tables)
{
    if (tables.empty())
        return 0;
    // Colour files are judged by their first two tables, grey ones by the one.
    const std::size_t judged = std::min<std::size_t>(tables.size(), 2);
    std::uint64_t sum = 0;
    for (const JpegQuantTable& table : tables)
        sum += Sum(table);
    const std::uint64_t sample = Sample(tables.first(judged));
    auto reference = [](int quality) {
        std::array<JpegQuantTable, 2> standard = {ScaledJpegTable(0, quality), ScaledJpegTable(1, quality)};
        return standard;
    };
    for (int quality = 1; quality <= 100; ++quality) {
        const auto standard = reference(quality);
        const std::span<const JpegQuantTable> tablesThen(standard.data(), judged);
        std::uint64_t referenceSum = 0;
        for (const JpegQuantTable& table : tablesThen)
            referenceSum += Sum(table);
        const std::uint64_t referenceSample = Sample(tablesThen);
        // Coarser than this quality's tables in both respects: a lower quality still.
        if (sample < referenceSample && sum < referenceSum)
            continue;
        if ((sample <= referenceSample && sum <= referenceSum) || quality > 50)
            return quality;
        break;
    }
    // Tables unlike the IJG ones at a low quality, where ImageMagick gives no estimate:
    // the quality whose tables weigh the same.
    int nearest = 1;
    std::uint64_t nearestDistance = UINT64_MAX;
    for (int quality = 1; quality <= 100; ++quality) {
        const auto standard = reference(quality);
        std::uint64_t referenceSum = 0;
        for (std::size_t t = 0; t < judged; ++t)
            referenceSum += Sum(standard[t]);
        const std::uint64_t distance = sum > referenceSum ? sum - referenceSum : referenceSum - sum;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = quality;
        }
    }
    return nearest;
}
