#pragma once
// Building the diagnostics tree from the document's Kestrin and Velto frames: one router item per frame, one
// frame item per block of a frame too large to be one, and the fixed layout of card groups, fans, PSUs,
// temperatures, voltages and signals below each frame.

#include "status/Diagnostics.h"

#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CFrame;
} // namespace model

namespace status::diag {

inline constexpr int kAllFrames = 0xFFFF;

struct DiagTree
{
    std::unique_ptr<CInfo> root;
    bool ethernet = false;
    bool mixedMethods = false;
    bool noComms = false; // demo tree
    std::string commsAddress;
};

// The frame settings the layouts depend on.
struct FrameLayout
{
    int inputs = 0;
    int outputs = 0;
    bool monitorCard = false;
    bool redundantPsus = false;
    bool secondControlCard = false;
    bool frame16U = false;
    bool converter = false;
    bool redundantReference = false;
    bool velto = false;
};

bool IsDiagnosticsFrame(const model::CFrame& frame);
// True when the option lines hold the flag.
bool HasOption(const model::CFrame& frame, const char* flag);
// X and Y of the tree, the converter flag and the option flags of a frame.
FrameLayout GetFrameLayout(const model::CFrame& frame);

// Whether block k (0 to 15) of a frame exists, and then its input and output counts.
bool GetFrameBlockSize(int block, int inputs, int outputs, bool frame16U, int& blockInputs, int& blockOutputs);

// Builds the tree for every frame (frameAddress kAllFrames) or for the frame with that device address. With no
// frame to show, asks whether to show the demo tree. False when the window is to close.
bool BuildTree(model::CDaventorDoc& doc, int frameAddress, DiagTree& tree);

// Adds one router item below the root (a null frame makes a demo router).
CInfo* AddRouterNode(CInfo& root, const model::CFrame* frame, int address, bool converter, const DiagTree& tree);
// Adds one frame item and its subtree below a router item. ethernet: the frame item gets its own link.
CInfo* AddFrameNode(CInfo& router, const FrameLayout& layout, int address, bool ethernet, bool demo,
                    const std::string& firstIp, const std::string& secondIp);

} // namespace status::diag
