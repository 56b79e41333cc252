#pragma once
// Shared helpers of the controller image tests: a document in a profile sandbox, byte-block capture, golden
// files, and an independent walker that follows every header pointer of an image and checks each table's bounds.

#include "support/ProfileSandbox.h"

#include "compile/image/ImageBlocks.h"
#include "model/DaventorDoc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace image_test {

using Bytes = std::vector<uint8_t>;

// A new document (8 levels, 3 data tables) at a generation, with fixed texts so images do not depend on the
// profile. The advanced-frame word is 0.
struct DocFixture
{
    explicit DocFixture(float generation);
    daventor_test::ProfileSandbox sandbox;
    std::unique_ptr<model::CDaventorDoc> doc;

    model::CLevel& Level(int l) { return *doc->Levels()[static_cast<size_t>(l)]; }
    model::CDestination& AddDestination(const std::string& name);
    model::CSource& AddSource(const std::string& name);
};

// The little-endian header word at offset.
int Word(const Bytes& image, int offset);
// The bytes [from, from + count) as a vector, for EXPECT_EQ against a hand-written list.
Bytes Slice(const Bytes& bytes, int from, int count);
Bytes Text(std::string_view text);
Bytes Concat(std::initializer_list<Bytes> parts);

// Compiles and returns the image (empty on -1 or 0, with the result in result). Without writers an E-series
// panel's block cannot be made, which fails the image.
Bytes Compile(model::CDaventorDoc& doc, int* result = nullptr, const compile::PanelToskWriters& writers = {});

// Compares with tests/data/compile/<name>; the file is written when it does not exist yet (as a review aid; the
// tests check the key bytes by hand).
void CheckGolden(const std::string& name, const Bytes& bytes);

// Walks an image without the compiler's code: header, every pointer within the image and in table order, the
// system strings, the name table's shape, barring and mnemonic table sizes, salvo lists, the special route map's
// terminator, device block trailers or Tosk block lengths, and the crosspoint table's padding. Failures are
// reported as test failures naming the table.
void WalkImage(const Bytes& image, float generation);

} // namespace image_test
