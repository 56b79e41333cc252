// Writes the seed corpus of every fuzz target with the program's own writers: KLW files of the sample document at
// several format versions and generations, its panel export files, its names CSV, setup packages, compressed Tosk
// text and LZ77 tokens, and well-formed conversations of a controller, the devices and an FTP server.
//
//     fuzz_make_corpus <corpus folder>     (one subfolder per target is replaced)
#include "FuzzSupport.h"

#include "compile/csv/NamesCsv.h"
#include "compile/tosk/ECompressor.h"
#include "compile/tosk/Lz77.h"
#include "compile/tosk/NameTableExport.h"
#include "controller/DocumentSetup.h"
#include "controller/SetupFiles.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "panels/PanelFiles.h"
#include "status/DeviceStatus.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace compile;
using namespace controller;
using namespace epanels;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;

namespace {

// The corpus folder from the command line. main sets it before any seed is written, and each
// target's seeds go into a subfolder of it named after the target.
fs::path g_root;

// main creates every target subfolder before the first Seed call, so this only ever writes a file
// into a folder that already exists.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    fuzz::WriteFile(g_root / target / name, bytes.data(), bytes.size());
}

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Puts the separator only between pieces, never after the last one, so SplitChunks gets back the
// same pieces. For example, {"a","b"} with '\n' gives "a\nb", which cuts into "a" and "b".
std::string Join(const std::vector<std::string>& pieces, char separator)
{
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined.push_back(separator);
        joined += pieces[i];
    }
    return joined;
}

void KlwSeeds()
{
    // Each format version is stored from the compact sample, which keeps these seed files small.
    for (int version : {53, 1}) {
        CDaventorDoc doc;
        fuzz::BuildSampleDocument(doc, true);
        doc.SetKlwVersion(version);
        Seed("klw_open", "sample-v" + std::to_string(version) + ".klw", Text(doc.StoreToBytes()));
    }
    // A document in its new-document state, so the KLW reader also gets a seed with none of the
    // sample's records.
    CDaventorDoc empty;
    empty.OnNewDocument();
    Seed("klw_open", "new.klw", Text(empty.StoreToBytes()));

    // The file name uses the integer part of the generation, so 10.0f becomes "sample-g10.klw".
    for (float generation : {10.0f, 8.0f}) {
        CDaventorDoc doc;
        fuzz::BuildSampleDocument(doc, true);
        doc.SetRouterVersion(generation);
        Seed("doc_outputs", "sample-g" + std::to_string(static_cast<int>(generation)) + ".klw",
             Text(doc.StoreToBytes()));
    }
}

// Uses the full sample, so there is one seed per panel in the document, each named by its type
// code.
void PanelSeeds()
{
    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    for (const auto& panel : doc.Panels())
        Seed("panel_import", "type" + std::to_string(panel->typeCode) + ".pan",
             panels::WritePanelFileBytes(doc, *panel));
    // An E-series panel whose first joystick names the largest source a file can hold.
    CPanel joystick;
    // The changes go to a separate panel, so doc's own panels stay as they were for the seed
    // written after this one.
    joystick.CopyFrom(*doc.Panels()[0]);
    joystick.jsSrc[0] = 2147483647;
    Seed("panel_import", "type29-joystick-source-max.pan", panels::WritePanelFileBytes(doc, joystick));
    // Changing the version changes doc itself, so this has to come after the panel files that use
    // the document's own version.
    doc.SetKlwVersion(20);
    Seed("panel_import", "type3-v20.pan", panels::WritePanelFileBytes(doc, *doc.Panels()[1]));
}

void CsvSeeds()
{
    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    // One seed takes all five kinds of names and the other takes the default selection.
    Seed("csv_import", "all.csv",
         compile::csv::ExportNamesText(doc, compile::csv::ExportSelection{true, true, true, true, true}));
    Seed("csv_import", "names.csv", compile::csv::ExportNamesText(doc, compile::csv::ExportSelection{}));
}

void SetupSeeds()
{
    // FreshFolder empties the folder first, so only these two files get packed, even on a rerun.
    const fs::path small = fuzz::FreshFolder("seeds/SITE");
    const std::string schedule = "[Schedule]\nEvents=0\n";
    const std::string settings = "[General]\nTimeCode=1\n";
    fuzz::WriteFile(small / "schedule.ini", schedule.data(), schedule.size());
    fuzz::WriteFile(small / "settings.ini", settings.data(), settings.size());
    CSetupFiles package;
    // Fail aborts, so no corpus is ever finished with a setup seed missing.
    if (package.PackDirectory(small.string(), "\\*.*") != CSetupFiles::kOk) fuzz::Fail("cannot pack the seed folder");
    // The first byte tells setup_unpack which form follows: 0 for the plain text (read from the
    // folder path with ".txt" added), 1 for the packed buffer.
    Seed("setup_unpack", "plain-small", std::string(1, '\0') + fuzz::ReadFile(small.string() + ".txt"));
    Seed("setup_unpack", "compressed-small",
         std::string(1, '\1') + std::string(package.GetBuffer(), package.GetBuffer() + package.GetBufferSize()));

    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    const fs::path whole = fuzz::FreshFolder("seeds/FUZZ");
    std::string error;
    // The fixed stamp makes the written files carry the same stamp on every run, so the packed
    // bytes stay the same from run to run.
    WriteControllerFiles(doc, whole.string(), "3.01", &error, {fuzz::FixedStamp, {}});
    CSetupFiles full;
    if (full.PackDirectory(whole.string(), "\\*.*") != CSetupFiles::kOk) fuzz::Fail("cannot pack the sample setup");
    Seed("setup_unpack", "compressed-sample",
         std::string(1, '\1') + std::string(full.GetBuffer(), full.GetBuffer() + full.GetBufferSize()));
    // setup_import takes the plain text as it is, with no leading form byte.
    Seed("setup_import", "plain-sample", fuzz::ReadFile(whole.string() + ".txt"));
}

void CodecSeeds()
{
    CDaventorDoc doc;
    fuzz::BuildSampleDocument(doc);
    CToskObject root;
    // WriteTosk fills root with the name table, then root is written into text. The result is the
    // plain text that the next three seeds start from.
    root.SetName("ConfigNametable()");
    CToskTextBuffer text;
    if (!CNameTableExport(&doc).WriteTosk(&root, &text)) fuzz::Fail("no name table");
    root.Write(text, 0);
    const std::string& plain = text.GetText();
    // In fuzz_codec, a first byte of 1 picks mode 1: the text must come back whole from
    // compression and decompression.
    Seed("codec", "text-nametable", std::string(1, '\1') + plain);

    ECompressor codec;
    // The output room is sized as fuzz_codec sizes it. A first byte of 0 later picks mode 0, which
    // hands this stream to the decompressor.
    std::vector<uint8_t> compressed(ECompressor::kOutputRoom);
    const int packed =
        codec.CompressVerified(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                               compressed.data(), static_cast<int>(compressed.size()));
    // The name table is not empty, so a packed size of zero or less means the compression failed.
    if (packed <= 0) fuzz::Fail("the name table did not compress");
    Seed("codec", "compressed-nametable",
         std::string(1, '\0') + std::string(compressed.begin(), compressed.begin() + packed));

    // The encoder's history block has the same size as the block DecodeTokens gives the decoder.
    std::vector<uint8_t> block(ECompressor::kLz77BlockSize);
    Lz77State encoder;
    encoder.Prepare(block.data(), static_cast<int>(block.size()), Lz77State::kEncoding);
    // inCount and outCount are passed by reference. After the call, outCount is the number of
    // token bytes written, and only those bytes go into the seed. For example, a 1000-byte text
    // gets 2016 bytes of room.
    std::vector<uint8_t> tokens(plain.size() * 2 + 16);
    int inCount = static_cast<int>(plain.size());
    int outCount = static_cast<int>(tokens.size());
    if (encoder.EncodeBlock(reinterpret_cast<const uint8_t*>(plain.data()), inCount, tokens.data(), outCount) != 0)
        fuzz::Fail("the name table did not code");
    // Byte 2 picks the token mode. In DecodeTokens, 0x40 makes every piece 4 + 64 = 68 bytes long.
    Seed("codec", "tokens-nametable", std::string("\2\x40") + std::string(tokens.begin(), tokens.begin() + outCount));
}

void ControllerSeeds()
{
    // One piece per command the target sends, in its order (polls and the setup query are answered by the peer).
    const std::vector<std::string> answers = {
        ".&SOFTVER,V3.01\r",
        ".&SETUPIS,FUZZ\r",
        ".&WAIT\r.&SETUPIS,FUZZ\r",
        ".&SCHEDACTIVE,YES\r",
        ".&EVENTS,2,Power supply 2 failed\r",
        ".&TIME,12,30,14,DEC,2026\r",
        ".&DIRTREE,>SETUPS>FUZZ<OTHER>NIGHT<<ENGSETUP>HIDDEN<\r",
        ".&HARDWARE,DRIVE,C:\\,1000,5000\r",
        ".&XPTSET,0,1,16,1,16,0,3,4,5\r.&XPTSET,1,1,8,1,8,2,1\r.&XPTSET,DONE\r",
        ".@005,REG,12,7\r",
    };
    // The pieces are joined with line feeds, because the target cuts its input at line feeds.
    Seed("controller_replies", "conversation", Join(answers, '\n'));
    // Crosspoint lines whose rows lie far beyond the grid, alone and after a line that made the set.
    const std::vector<std::pair<std::string, std::string>> crosspoints = {
        {"crosspoint-offset-beyond-grid", ".&XPTSET,0,1,1,1,8,2147483648\r"},
        {"crosspoint-rows-beyond-grid", ".&XPTSET,0,1,2048,2146483649,8,2147483648\r"},
        {"crosspoint-rows-before-set", ".&XPTSET,0,1,2048,1,8\r.&XPTSET,0,1,2048,2147483549,8,2147483648\r"},
    };
    for (const auto& [name, lines] : crosspoints) {
        std::vector<std::string> conversation = answers;
        // Index 8 is the crosspoint answer. Each variant keeps the other nine answers and adds the
        // DONE line that ends the sets.
        conversation[8] = lines + ".&XPTSET,DONE\r";
        Seed("controller_replies", name, Join(conversation, '\n'));
    }
    // The first piece puts a busy reply and an unrelated reply ahead of the version. The pieces
    // after it are ".E\r" replies.
    Seed("controller_replies", "busy-and-errors", Join({".&WAIT\r.&OTHER,1\r.&SOFTVER,V3.01\r", ".E\r", ".E\r"}, '\n'));
}

void DeviceSeeds()
{
    // The replies of well-behaved devices to the scan and polls of the sample document, in the order asked.
    for (int generation : {0, 1, 2}) {
        // This table matches fuzz_device_replies, and the seed's first byte is the index into it.
        // So bytes 0, 1 and 2 pick 7.0, 8.0 and 10.0 there, because 0 % 3, 1 % 3 and 2 % 3 are 0,
        // 1 and 2.
        static const float kGenerations[] = {7.0f, 8.0f, 10.0f};
        CDaventorDoc doc;
        fuzz::BuildSampleDocument(doc);
        doc.SetRouterVersion(kGenerations[generation]);
        std::vector<std::string> replies;
        status::DeviceStatus devices(doc);
        // The transport answers like a device that behaves well and records every reply in the
        // order it was asked. This lets the seed replay the same exchange when the target takes
        // its replies from the input.
        devices.SetTransport([&](const std::string& command, int) {
            // The command's last byte is dropped before the cut at commas. f[0] is then the
            // command code, and f[1] the address if there is one.
            const std::vector<std::string> f =
                fuzz::SplitChunks(reinterpret_cast<const uint8_t*>(command.data()), command.size() - 1, ',');
            std::string reply;
            const std::string address = f.size() > 1 ? f[1] : "0";
            // Leading zeros are stripped, and an address made only of zeros becomes "0". For
            // example, "0012" gives "12" and "000" gives "0". The ".#46" reply keeps the address
            // as it was given.
            const std::string bare = address.find_first_not_of('0') == std::string::npos
                                         ? "0"
                                         : address.substr(address.find_first_not_of('0'));
            if (f[0] == ".#45")
                reply = ".A" + bare + ",1\r";
            else if (f[0] == ".#50")
                reply = ".A" + bare + ",T12,V3.07\r";
            else if (f[0] == ".#46")
                reply = ".A" + address + ",RGE000010\r";
            else if (f[0] == ".#47" && f.size() > 2)
                reply = ".A" + bare + ",RSE" + f[2] + "=0009\r";
            else
                reply = ".A\r";
            replies.push_back(reply);
            return reply;
        });
        devices.BuildTree();
        devices.ScanAll();
        // Four polls are made here. The target makes up to eight, and after these replies run out,
        // its transport returns empty strings.
        for (int i = 0; i < 4; ++i)
            devices.PollNext();
        // These are appended after the scan and poll replies. They are there for the target's
        // later loop, which gives every reply to the destination, engineering, boot-line and
        // memory-read readers.
        replies.insert(replies.end(), {".UVA1,1\r", ".BA1,7\r", ".AV1,2\r",
                                       "fei(0,0)10.1.1.5: e=10.1.1.20 u=boot pw=card", ".&BIN,414243C6\r"});
        // The name carries the generation as a whole number, for example "scan-g10", and the
        // leading byte is its index.
        Seed("device_replies", "scan-g" + std::to_string(static_cast<int>(kGenerations[generation])),
             std::string(1, static_cast<char>(generation)) + Join(replies, '\n'));
    }
}

void FtpSeeds()
{
    const std::vector<std::string> session = {
        "220 Fuzz FTP ready\r\n",      "331 Password required\r\n", "230 Logged in\r\n",
        "250 Directory changed\r\n",   "200 PORT ok\r\n",           "150 Opening data connection\r\n",
        "[General]\nName=Router 10\n", "226 Transfer complete\r\n", "200 PORT ok\r\n",
        "150 Ok to send data\r\n",     "226 Transfer complete\r\n", "200 NOOP ok\r\n",
    };
    // The replies themselves hold "\r\n", so the pieces are joined with NUL bytes. The sequence
    // includes a data payload between the "150" and "226" replies.
    Seed("ftp_replies", "session", Join(session, '\0'));
    // These replies include multi-line ones: "220-" and "150-" continuation lines before the line
    // that ends each reply.
    const std::vector<std::string> multiline = {
        "220-Welcome\r\n220-to the target\r\n220 ready\r\n",
        "230 No password needed\r\n",
        "550 No such folder\r\n",
        "200 PORT ok\r\n",
        "150-Opening\r\n150 data connection (18 bytes)\r\n",
        "[General]\nName=X\n",
        "226 Done\r\n",
    };
    Seed("ftp_replies", "multiline", Join(multiline, '\0'));
}

} // namespace

int main(int argc, char** argv)
{
    // Without exactly one folder argument, the program prints its usage and returns 2, before it
    // touches anything.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Init runs before any writer, so the profile and settings come from the scratch folder.
    fuzz::Init();
    g_root = argv[1];
    // Each target's folder is removed and made again. The error code lets the removal of a missing
    // folder pass, while create_directories still throws if it cannot make the folder.
    for (const char* target : {"klw_open", "doc_outputs", "panel_import", "csv_import", "setup_unpack", "setup_import",
                               "controller_replies", "device_replies", "ftp_replies", "codec"}) {
        std::error_code ignored;
        fs::remove_all(g_root / target, ignored);
        fs::create_directories(g_root / target);
    }
    KlwSeeds();
    PanelSeeds();
    CsvSeeds();
    SetupSeeds();
    CodecSeeds();
    ControllerSeeds();
    DeviceSeeds();
    FtpSeeds();
    return 0;
}
