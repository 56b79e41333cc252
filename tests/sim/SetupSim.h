#pragma once
// The setup-transfer commands of the simulated system controller, installed on a SimPeer:
//   ".&MEMRES,n"             reserve n bytes                                   -> ".A"
//   ".&MEMWRITE,<letters>"   append bytes after checking their sum             -> ".A" (".E" on a bad sum or overrun)
//   ".&MEM2DIR[,KEEPFILES]"  inflate and unpack the memory into its setup      -> ".&WAIT", ".&MEMDELED" (".E")
//   ".$DIR2MEM,name"         prepare the compressed image of a stored setup    -> ".&WAIT", ".&BUFFERSIZE,n"
//   ".&MEMREAD"              the next block of that image, then spare bytes    -> ".&BIN,<letters>"
//   ".&SETUP,name"           activate a stored setup                           -> ".&WAIT", ".A" (".&SETUPERRORS")
//   ".&GETTREE"              the stored setups, under a folder when one is set -> ".&DIRTREE,>A<>B<"
//   ".&DELSETUP,name"        delete a stored setup                             -> ".A" (".E" when unknown)
//   ".&KEY,file,sect,k=v"    one key of a live update, held until the commit   -> ".A"
//   ".&COMMIT", ".&DATABASE" take the held keys / save them                    -> ".A"
// Faults of the read-back: an announced size other than the image's, an image replaced by any bytes (a truncated
// package, one with hostile names), spoiled block sums; the peer's own faults (silence, ".E") apply as well.
// The controller's unpacking is its own (zlib and the package layout, read independently of the program's
// code), so a download test proves that the bytes on the wire make the same files.

#include "sim/SimPeer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

using SetupFolder = std::map<std::string, std::string>; // file name -> bytes

struct SetupStore
{
    int reserved = -1;
    std::vector<uint8_t> memory;
    int writeLines = 0;
    int badSumLines = 0;
    std::map<std::string, SetupFolder> setups; // setup name -> files
    std::string lastUnpacked;
    bool lastKeptFiles = false;
    std::string activated;
    // Read-back: the image a DIR2MEM prepares (empty: built from `setups`), how many bytes a MEMREAD block holds,
    // how many spare bytes follow the image, and whether block sums are spoiled.
    std::vector<uint8_t> uploadImage;
    std::vector<uint8_t> uploadOverride;
    size_t readPosition = 0;
    int readBlock = 1000;
    int spareBytes = 1;
    bool badUploadSums = false;
    int readRequests = 0;
    long long announcedSize = -1; // >= 0: the BUFFERSIZE announced instead of the image's
    // The tree: the stored setups, inside this folder when it is not empty; `treeOverride` replaces it whole.
    std::string treeFolder;
    std::string treeOverride;
    std::vector<std::string> deleted;
    std::vector<std::string> pendingKeys;   // ".&KEY" lines since the last commit, without the carriage return
    std::vector<std::string> committedKeys; // keys the controller took
    int commits = 0;
    int databaseSaves = 0;
};

class SetupSim
{
public:
    explicit SetupSim(SimPeer& peer);

    SetupStore Store() const;
    void Change(const std::function<void(SetupStore&)>& change);

    // The controller's own codec: plain package <-> files, and the compressed form.
    static std::vector<uint8_t> PackFolder(const std::string& header, const SetupFolder& files);
    static bool UnpackPackage(const std::vector<uint8_t>& plain, std::string& header, SetupFolder& files);
    static std::vector<uint8_t> Deflate(const std::vector<uint8_t>& plain);
    static bool Inflate(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& plain);

private:
    struct Shared
    {
        mutable std::mutex lock;
        SetupStore store;
    };
    std::shared_ptr<Shared> m_shared;
};

} // namespace sim
