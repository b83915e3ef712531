// The signature a put-out picture is checked by before a save copies it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ContentSignature.h"

namespace {

kel::u64 signatureInPieces(const std::string& bytes, const std::vector<size_t>& pieces)
{
    kel::ContentSignature signature;
    size_t at = 0;
    for (size_t piece : pieces) {
        signature.add(bytes.data() + at, piece);
        at += piece;
    }
    signature.add(bytes.data() + at, bytes.size() - at);
    return signature.value();
}

std::string patterned(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + (i >> 7));
    return bytes;
}

} // namespace

// However the bytes are cut into pieces (within a block, across blocks, one
// byte at a time), the signature is the same.
TEST(ContentSignature, TheSameBytesInAnyPiecesSignTheSame)
{
    const std::string bytes = patterned(1000);
    const kel::u64 whole = signatureInPieces(bytes, {});
    const std::vector<std::vector<size_t>> cuts = {{1}, {31}, {32}, {33, 1, 7}, {500, 499}, std::vector<size_t>(999, 1)};
    for (const auto& cut : cuts)
        EXPECT_EQ(signatureInPieces(bytes, cut), whole) << "cut into " << cut.size() + 1 << " pieces";
}

// A byte changed anywhere (in a whole block, in the tail), zeros added at the
// end, or the bytes cut short each change the signature.
TEST(ContentSignature, AnyChangeChangesTheSignature)
{
    const std::string bytes = patterned(1000);
    const kel::u64 whole = signatureInPieces(bytes, {});
    for (size_t at : {size_t(0), size_t(31), size_t(32), size_t(500), size_t(999)}) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        EXPECT_NE(signatureInPieces(changed, {}), whole) << "byte " << at;
    }
    EXPECT_NE(signatureInPieces(bytes + std::string(1, '\0'), {}), whole) << "a zero added";
    EXPECT_NE(signatureInPieces(bytes + std::string(32, '\0'), {}), whole) << "a block of zeros added";
    EXPECT_NE(signatureInPieces(bytes.substr(0, 999), {}), whole) << "cut short";
    EXPECT_NE(signatureInPieces(std::string(1000, '\0'), {}), signatureInPieces(std::string(1001, '\0'), {}));
}
