// The FTP client against a real FTP server on loopback and against a scripted peer for the replies a real
// server will not give.
#include "link/ftp/FtpClient.h"
#include "FtpPeers.h"
#include "LinkTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace fw;
using namespace links;

using ftptest::FtpScript;
using ftptest::RealFtpServer;
using ftptest::ScriptedFtpPeer;

namespace {

// The explicit length keeps the NUL and the bytes after it. The mix of CR LF, bare LF and high
// bytes shows any text-mode or line-end change on the way.
const std::string kBinary = std::string("line one\r\nline two\n\0\xff\x80 end", 24);

} // namespace

// m_root is the folder the real server shares, and m_local is the client's side.
class RealFtpServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root.Path() / "live");
        m_server = std::make_unique<RealFtpServer>(m_root.Path(), "engineer", "s3cret");
        // If the server is not running, the test stops here instead of failing every call after.
        ASSERT_TRUE(m_server->Ok()) << "the packaged FTP server (python3-pyftpdlib) did not start";
    }

    daventor_test::TempDir m_root;
    daventor_test::TempDir m_local;
    std::unique_ptr<RealFtpServer> m_server;
};

TEST_F(RealFtpServerTest, StoresAndFetchesBinaryFilesInAFolder)
{
    CFtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", m_server->Port(), "engineer", "s3cret"));
    // The control connection's own address, in network byte order. FormatPortCommand takes
    // addresses in this same form.
    EXPECT_EQ(client.GetLocalAddress(), htonl(INADDR_LOOPBACK));
    // The second argument is the reply code the command must get.
    EXPECT_TRUE(client.SendCommand("TYPE I", 200));
    EXPECT_TRUE(client.ChangeDirectory("live"));
    // A failed change leaves the client in "live", where the transfers below go.
    EXPECT_FALSE(client.ChangeDirectory("missing"));

    ASSERT_TRUE(client.PutBuffer(kBinary.data(), static_cast<long long>(kBinary.size()), "image.bin"));
    EXPECT_EQ(m_root.Read("live/image.bin"), kBinary);

    // Storing nothing would wipe the file of that name on the target: an empty file or block is refused.
    m_root.Write("live/config.tosk", "the target's own");
    const auto empty = m_local.Write("config.tosk", "");
    // An empty local file and an empty buffer are both refused, so the server's file stays as it
    // was.
    EXPECT_FALSE(client.PutFile(empty.string(), "config.tosk"));
    EXPECT_FALSE(client.PutBuffer("", 0, "config.tosk"));
    EXPECT_EQ(m_root.Read("live/config.tosk"), "the target's own");
    // A missing local file fails too.
    EXPECT_FALSE(client.PutFile((m_local.Path() / "absent").string(), "absent"));
    EXPECT_TRUE(client.SendCommand("NOOP", 200)); // the login is still in step

    // Several transfers on one login, each with its own data connection.
    const auto fetched = m_local.File("fetched.bin");
    // The last argument picks binary (true) or text (false).
    ASSERT_TRUE(client.GetFile("image.bin", fetched.string(), true));
    EXPECT_EQ(m_local.Read("fetched.bin"), kBinary);

    m_root.Write("live/notes.txt", "a\nb\n");
    ASSERT_TRUE(client.GetFile("notes.txt", m_local.File("notes.txt").string(), false));
    // A text fetch writes the local file with CR LF line ends.
    EXPECT_EQ(m_local.Read("notes.txt"), "a\r\nb\r\n");

    // The first Close returns 0. Closing an already closed client returns -1.
    EXPECT_EQ(client.Close(), 0);
    EXPECT_EQ(client.Close(), -1);
}

TEST_F(RealFtpServerTest, AMissingRemoteFileLeavesTheLocalFileAlone)
{
    CFtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", m_server->Port(), "engineer", "s3cret"));
    const auto local = m_local.Write("config.klw", "my unsaved work");
    // A failed fetch keeps the existing local file.
    EXPECT_FALSE(client.GetFile("config.klw", local.string(), true));
    EXPECT_EQ(m_local.Read("config.klw"), "my unsaved work");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_local.Path()), {}), 1);
}

TEST_F(RealFtpServerTest, AWrongPasswordIsARefusedLogin)
{
    CFtpClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", m_server->Port(), "engineer", "wrong"));
    EXPECT_FALSE(client.IsConnected());
    // Connect takes only a numeric address, so a host name fails.
    EXPECT_FALSE(client.Connect("localhost", m_server->Port(), "engineer", "s3cret")); // no name lookup
}

class MisbehavingFtpServerTest : public ::testing::Test
{
protected:
    // Runs from each test, not from SetUp, because the server's misbehaviour differs per test. The
    // 4096-byte remote file gives something to cut short or trickle.
    void Start(ftptest::FtpBehaviour behaviour)
    {
        m_root.Write("config.klw", std::string(4096, 'k'));
        m_server = std::make_unique<RealFtpServer>(m_root.Path(), "engineer", "s3cret", behaviour);
        ASSERT_TRUE(m_server->Ok()) << "the packaged FTP server (python3-pyftpdlib) did not start";
        ASSERT_TRUE(m_client.Connect("127.0.0.1", m_server->Port(), "engineer", "s3cret"));
        ASSERT_TRUE(m_client.SendCommand("TYPE I", 200));
    }

    daventor_test::TempDir m_root;
    daventor_test::TempDir m_local;
    std::unique_ptr<RealFtpServer> m_server;
    CFtpClient m_client;
};

TEST_F(MisbehavingFtpServerTest, HalfAFileWith226IsNotAccepted)
{
    Start(ftptest::FtpBehaviour::ShortRetr);
    const auto local = m_local.Write("config.klw", "my unsaved work");
    // The server sends only part of the file yet reports success. GetFile must still fail and
    // leave the local file and folder as they were.
    EXPECT_FALSE(m_client.GetFile("config.klw", local.string(), true));
    EXPECT_EQ(m_local.Read("config.klw"), "my unsaved work");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_local.Path()), {}), 1);
}

TEST_F(MisbehavingFtpServerTest, TrickledDataEndsAtTheTransferDeadline)
{
    Start(ftptest::FtpBehaviour::SlowData);
    // Each piece arrives within the 5 s read timeout, so only the 1.5 s transfer deadline can end
    // the fetch. The 4000 ms bound shows it ended near that deadline.
    m_client.SetTransferTimeout(5000); // each piece comes well within this
    m_client.SetTransferDeadline(1500);
    const auto local = m_local.Write("config.klw", "my unsaved work");
    const auto elapsed =
        linktest::ElapsedMs([&] { EXPECT_FALSE(m_client.GetFile("config.klw", local.string(), true)); });
    EXPECT_LT(elapsed, 4000);
    EXPECT_EQ(m_local.Read("config.klw"), "my unsaved work");
}

TEST(FtpScriptedPeerTest, LoginVariants)
{
    struct Case
    {
        const char* name;
        FtpScript script;
        const char* user;
        const char* password;
        bool ok;
        std::vector<std::string> lines;
        // The refused login's reply line without its CR LF. It stays empty when the login fails
        // without a reply.
        const char* refusal = ""; // the reply kept when the server refused the login
    };
    FtpScript direct;
    direct.userReply = "230 no password needed\r\n";
    FtpScript multiLine;
    multiLine.greeting = "220-Welcome\r\n220-to the frame controller\r\n220 ready\r\n";
    FtpScript badPass;
    badPass.passReply = "530 Login incorrect\r\n";
    FtpScript badUser;
    badUser.userReply = "530 Not allowed\r\n";
    FtpScript silent;
    // An empty reply makes the peer stay silent after USER.
    silent.userReply = "";
    const Case cases[] = {
        {"nameless", FtpScript{}, nullptr, nullptr, true, {"USER", "PASS"}},
        {"empty names", FtpScript{}, "", "", true, {"USER ", "PASS "}},
        {"230 after USER", direct, "root", "pw", true, {"USER root"}},
        {"multi-line greeting", multiLine, "root", "pw", true, {"USER root", "PASS pw"}},
        {"530 after PASS", badPass, "root", "pw", false, {"USER root", "PASS pw"}, "530 Login incorrect"},
        {"530 after USER", badUser, "root", "pw", false, {"USER root"}, "530 Not allowed"},
        {"no answer to USER", silent, "root", "pw", false, {"USER root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFtpPeer peer(c.script);
        CFtpClient client;
        // The short reply timeout keeps the silent case quick.
        client.SetReplyTimeout(300);
        EXPECT_EQ(client.Connect("127.0.0.1", peer.Port(), c.user, c.password), c.ok);
        EXPECT_EQ(client.IsConnected(), c.ok);
        EXPECT_EQ(peer.Lines(), c.lines);
        EXPECT_EQ(client.GetLoginRefusal(), c.refusal);
    }
}

TEST(FtpScriptedPeerTest, TransferRepliesAndBrokenDataConnections)
{
    daventor_test::TempDir local;
    {
        SCOPED_TRACE("125 starts a transfer like 150");
        FtpScript script;
        // 125 is taken as the start of a transfer, the same as 150.
        script.transferReply = "125 data connection already open\r\n";
        script.retrContent = "fetched";
        ScriptedFtpPeer peer(script);
        CFtpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
        EXPECT_TRUE(client.PutBuffer("abc", 3, "x.bin"));
        EXPECT_EQ(peer.Stored(), "abc");
        EXPECT_TRUE(client.GetFile("y.bin", local.File("y.bin").string(), true));
        EXPECT_EQ(local.Read("y.bin"), "fetched");
    }
    {
        SCOPED_TRACE("a refused STOR fails without waiting for a data connection");
        FtpScript script;
        script.refuseTransfer = true;
        ScriptedFtpPeer peer(script);
        CFtpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
        // The refusal comes on the control connection, so the client fails without accepting a
        // data connection and keeps the login.
        auto elapsed = linktest::ElapsedMs([&] { EXPECT_FALSE(client.PutBuffer("abc", 3, "x.bin")); });
        EXPECT_LT(elapsed, 1500);
        EXPECT_TRUE(client.IsConnected());
    }
    {
        SCOPED_TRACE("a dropped data connection fails the fetch and keeps the old file");
        FtpScript script;
        script.dropData = true;
        // 20000 bytes is long enough for the peer to drop the data connection partway through.
        script.retrContent = std::string(20000, 'z');
        ScriptedFtpPeer peer(script);
        CFtpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
        const auto file = local.Write("keep.klw", "old");
        EXPECT_FALSE(client.GetFile("keep.klw", file.string(), true));
        EXPECT_EQ(local.Read("keep.klw"), "old");
    }
    {
        SCOPED_TRACE("a data connection from another host is refused");
        FtpScript script;
        // The data connection comes from an address other than the control peer's and is refused.
        // The 500 ms accept timeout bounds the wait, and nothing is stored.
        script.dataSource = "127.0.0.2";
        ScriptedFtpPeer peer(script);
        CFtpClient client;
        client.SetAcceptTimeout(500);
        ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
        EXPECT_FALSE(client.PutBuffer("abc", 3, "x.bin"));
        EXPECT_EQ(peer.Stored(), "");
    }
}

TEST(FtpScriptedPeerTest, SizeAnnouncedInThe150ReplyMustArrive)
{
    daventor_test::TempDir local;
    struct Case
    {
        const char* reply;
        bool ok;
    };
    // A "(N bytes)" in the reply is checked against what arrived: "fetched" is 7 bytes, so 7
    // passes and 9 fails and keeps the old file. A reply without a size is accepted.
    const Case cases[] = {
        {"150 Opening BINARY mode data connection for y.bin (7 bytes).\r\n", true},
        {"150 Opening BINARY mode data connection for y.bin (9 bytes).\r\n", false},
        {"150 Opening data connection (soon)\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        FtpScript script;
        script.transferReply = c.reply;
        script.retrContent = "fetched";
        ScriptedFtpPeer peer(script);
        CFtpClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
        ASSERT_TRUE(client.SendCommand("TYPE I", 200));
        const auto file = local.Write("y.bin", "old");
        EXPECT_EQ(client.GetFile("y.bin", file.string(), true), c.ok);
        EXPECT_EQ(local.Read("y.bin"), c.ok ? "fetched" : "old");
    }
}

TEST(FtpScriptedPeerTest, AReplyThatNeverEndsEndsAtItsDeadline)
{
    FtpScript script;
    // The peer dribbles its reply to TYPE, so each read beats the 300 ms timeout but the reply
    // never ends. The 600 ms deadline stops it.
    script.trickleVerb = "TYPE";
    ScriptedFtpPeer peer(script);
    CFtpClient client;
    client.SetReplyTimeout(300);
    client.SetReplyDeadline(600);
    ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
    const auto elapsed = linktest::ElapsedMs([&] { EXPECT_FALSE(client.SendCommand("TYPE I", 200)); });
    EXPECT_LT(elapsed, 2000);
    // After a reply that never ended, the client is no longer connected.
    EXPECT_FALSE(client.IsConnected());
}

TEST(FtpScriptedPeerTest, EmptyBlocksAreNeverStored)
{
    daventor_test::ScriptedPrompter prompts;
    daventor_test::TempDir local;
    ScriptedFtpPeer peer(FtpScript{});
    CFtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
    EXPECT_FALSE(client.PutBuffer("", 0, "x.bin"));
    // A null pointer with length 0 is refused as well.
    EXPECT_FALSE(client.PutBuffer(nullptr, 0, "x.bin"));
    EXPECT_FALSE(client.PutFile(local.Write("empty.bin", "").string(), "empty.bin"));
    client.Close();
    prompts.Expect("Error: Could not copy file to target directory (FTP)");
    // The one-call transfer reports an empty block through the prompter as a failed copy.
    EXPECT_FALSE(CFtpTransfer::SendBuffer("127.0.0.1", "FrameConfig.tosk", "", 0, peer.Port()));
    // No STOR or PORT line ever reaches the peer, so an empty block is refused before any data
    // connection is set up.
    for (const std::string& line : peer.Lines()) {
        EXPECT_NE(line.rfind("STOR", 0), 0u) << line;
        EXPECT_NE(line.rfind("PORT", 0), 0u) << line;
    }
}

TEST(FtpScriptedPeerTest, CommandsCannotCarryASecondCommand)
{
    ScriptedFtpPeer peer(FtpScript{});
    CFtpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", peer.Port(), "u", "p"));
    // A CR or LF in a name fails the call, and no DELE line reaches the peer.
    EXPECT_FALSE(client.ChangeDirectory("live\r\nDELE config.klw"));
    EXPECT_FALSE(client.PutBuffer("a", 1, "x\nDELE y"));
    for (const std::string& line : peer.Lines())
        EXPECT_EQ(line.find("DELE"), std::string::npos) << line;
}

TEST(FtpScriptedPeerTest, PortCommandCarriesAddressAndPortBytes)
{
    uint32_t address = 0;
    inet_pton(AF_INET, "192.168.1.20", &address);
    // 5001 = 19*256 + 137, so the port goes as 19,137 after the four address bytes.
    EXPECT_EQ(CFtpClient::FormatPortCommand(address, 5001), "PORT 192,168,1,20,19,137");
}

TEST(FtpTransferTest, SendsABlockWithEmptyNamesAndReportsFailures)
{
    daventor_test::ScriptedPrompter prompts;
    ScriptedFtpPeer peer(FtpScript{});
    const std::string block = "Configsettings()\n";
    // SendBuffer logs in with empty names, sets binary type and stores the block under the given
    // name.
    EXPECT_TRUE(CFtpTransfer::SendBuffer("127.0.0.1", "FrameConfig.tosk", block.data(),
                                         static_cast<long long>(block.size()), peer.Port()));
    EXPECT_EQ(peer.Stored(), block);
    ASSERT_GE(peer.Lines().size(), 5u);
    EXPECT_EQ(peer.Lines()[0], "USER ");
    EXPECT_EQ(peer.Lines()[1], "PASS ");
    EXPECT_EQ(peer.Lines()[2], "TYPE I"); // an image goes in binary type
    EXPECT_EQ(peer.Lines()[4], "STOR FrameConfig.tosk");

    prompts.Expect("Error: Invalid IP address");
    // An empty address is refused before any connection, with the prompt expected just above.
    EXPECT_FALSE(CFtpTransfer::SendBuffer("", "a", "x", 1));
    prompts.Expect("Error: Could not connect to target (FTP)");
    // A port with no listener gives the connect error.
    EXPECT_FALSE(CFtpTransfer::SendBuffer("127.0.0.1", "a", "x", 1, linktest::UnusedPort()));

    FtpScript refusing;
    refusing.refuseTransfer = true;
    ScriptedFtpPeer refuser(refusing);
    prompts.Expect("Error: Could not copy file to target directory (FTP)");
    // A refused STOR gives the copy error.
    EXPECT_FALSE(CFtpTransfer::SendBuffer("127.0.0.1", "a", "x", 1, refuser.Port()));
}

TEST(FtpTransferTest, UseTcpipSettingGatesTransfers)
{
    linktest::TempProfile profile;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Error: Select 'Use Ethernet Communications' in System->Communications");
    // Without the "Use TCPIP" profile value the check fails and names the setting to turn on. With
    // the value at 1 it passes.
    EXPECT_FALSE(CFtpTransfer::CheckUseTcpip());
    profile.Write("Use TCPIP", 1);
    EXPECT_TRUE(CFtpTransfer::CheckUseTcpip());
}

// The same client with a server kept in memory: its replies are read and judged as over a socket, at once.
TEST(FtpClientInMemory, LogsInFetchesAndStoresWithoutSockets)
{
    class Server : public IFtpMemoryServer
    {
    public:
        // A null line asks for output the server sends on its own: the two-line greeting once, and
        // a pending 226 after a transfer.
        bool Control(const std::string* line, std::string& says) override
        {
            if (!line) {
                if (!greeted) says += "220-Welcome\r\n220 ready\r\n";
                if (closingDue) says += "226 done\r\n";
                greeted = true;
                closingDue = false;
                return true;
            }
            lines.push_back(*line);
            const std::string verb = line->substr(0, 4);
            if (verb == "USER")
                says += "331 password\r\n";
            else if (verb == "PASS")
                says += "230 in\r\n";
            else if (verb == "RETR" || verb == "STOR")
                says += "150 Opening BINARY mode data connection (9 bytes).\r\n";
            else
                says += "200 ok\r\n";
            return true;
        }
        bool OpenData(std::string& bytes) override
        {
            bytes = "retrieved";
            // The 226 is owed once the data is handed over and comes with the next poll.
            closingDue = true;
            return true;
        }
        void Stored(const std::string& bytes) override
        {
            stored = bytes;
            closingDue = true;
        }
        std::vector<std::string> lines;
        std::string stored;
        bool greeted = false;
        bool closingDue = false;
    } server;

    daventor_test::TempDir dir;
    CFtpClient client;
    const long long spent = linktest::ElapsedMs([&] {
        ASSERT_TRUE(client.ConnectInMemory(server, "user", "secret"));
        EXPECT_TRUE(client.SendCommand("TYPE I", 200));
        EXPECT_TRUE(client.GetFile("a.bin", (dir.Path() / "a.bin").string(), true));
        EXPECT_TRUE(client.PutBuffer("stored", 6, "b.bin"));
    });
    EXPECT_EQ(dir.Read("a.bin"), "retrieved");
    EXPECT_EQ(server.stored, "stored");
    // Control gets each command with its CR LF still on.
    EXPECT_EQ(server.lines.front(), "USER user\r\n");
    // Under 1000 ms shows no timeout or deadline is waited out along the way.
    EXPECT_LT(spent, 1000); // no wait is sat out, not even the greeting's
}
