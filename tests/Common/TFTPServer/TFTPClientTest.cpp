// Real TFTP clients (curl, tftp-hpa, atftp) fetch and upload files of the
// sizes around the 512-byte block edges and large files, byte-identical, and
// see the server's errors for a missing file and an upload over the limit.
#include "TFTPTestSupport.h"

#include "klib_md5.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so the clients see the test's environment, including PATH.
extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

// 0, 1, 511, 512 and 513 sit around one 512-byte block; sizes 0 and 512 end with an empty final
// block. The last two are 1 MiB and 10 MiB.
const size_t kSizes[] = {0, 1, 511, 512, 513, 1u << 20, 10u << 20};

// The command lines of one client for a download and an upload.
struct Client
{
    const char* name;
    // Placeholders: {port}, {remote}, {local}.
    std::vector<std::string> get;
    std::vector<std::string> put;
};

// --tftp-no-options makes curl send a plain request with no options.
const Client kCurl = {
    "curl",
    {"curl", "-sS", "--tftp-no-options", "-o", "{local}", "tftp://127.0.0.1:{port}/{remote}"},
    {"curl", "-sS", "--tftp-no-options", "-T", "{local}", "tftp://127.0.0.1:{port}/{remote}"}};
// With options (tsize and blksize 1024) the server answers without OACK, so
// the transfer falls back to 512-byte blocks (RFC 2347).
const Client kCurlOptions = {
    "curl with options",
    {"curl", "-sS", "--tftp-blksize", "1024", "-o", "{local}", "tftp://127.0.0.1:{port}/{remote}"},
    {"curl", "-sS", "--tftp-blksize", "1024", "-T", "{local}", "tftp://127.0.0.1:{port}/{remote}"}};
const Client kTftpHpa = {"tftp-hpa",
                         {"tftp", "-m", "binary", "127.0.0.1", "{port}", "-c", "get", "{remote}", "{local}"},
                         {"tftp", "-m", "binary", "127.0.0.1", "{port}", "-c", "put", "{local}", "{remote}"}};
const Client kAtftp = {"atftp",
                       {"atftp", "-g", "-r", "{remote}", "-l", "{local}", "127.0.0.1", "{port}"},
                       {"atftp", "-p", "-l", "{local}", "-r", "{remote}", "127.0.0.1", "{port}"}};

bool haveProgram(const char* name)
{
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    // The shell's command -v exits 0 only when the program is found on PATH.
    return std::system(cmd.c_str()) == 0;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again: replaceAll("{port}/{port}", "{port}", "69") gives "69/69".
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Runs the client with its output in `output` (when given); answers its exit
// status, or -1 when it had to be killed.
int run(const std::vector<std::string>& pattern, uint16_t port, const std::string& remote,
        const std::string& local, const std::string& output = "/dev/null")
{
    std::vector<std::string> args;
    for (const std::string& a : pattern)
        args.push_back(replaceAll(
            replaceAll(replaceAll(a, "{port}", std::to_string(port)), "{remote}", remote), "{local}", local));
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a client that prompts reads end-of-file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output opens the output file and standard error is then duplicated from it, so both
    // streams end up in one file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -2 means the client could not be started at all.
    if (rc != 0)
        return -2;
    // The client has 60 s, checked every 5 ms, before it is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A client ended by a signal also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration; a missing file
    // yields empty bytes.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string md5(const Bytes& bytes)
{
    klib_MD5Context context;
    klib_MD5Init(&context);
    klib_MD5Update(&context, bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint8_t digest[16];
    klib_MD5Final(digest, &context);
    char text[33];
    // Each snprintf writes two lowercase hex digits plus a NUL that the next pair overwrites; the
    // final NUL ends the 32-character string.
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

class TFTPClient : public TFTPFixture
{
protected:
    void SetUp() override
    {
        TFTPFixture::SetUp();
        char dir[] = "/tmp/tftp-client-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so dir then holds the created path.
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override
    {
        // The server is closed before its files are deleted and before the base TearDown runs.
        m_server.reset();
        std::system(("rm -rf '" + m_dir + "'").c_str());
        TFTPFixture::TearDown();
    }

    void fetchAndUpload(const Client& client)
    {
        // The program name comes from the first word of the download command.
        if (!haveProgram(client.get[0].c_str()))
            GTEST_SKIP() << client.get[0] << " is not installed (scripts/deps.sh)";
        // The 64 MiB limit leaves room for the largest 10 MiB file.
        m_server = openServer(&m_observer, 64u << 20);
        ASSERT_TRUE(m_server);
        // Running total of expected observer events: each download adds one SendFile event and
        // each upload adds one ReceiveFile event.
        size_t events = 0;
        for (size_t size : kSizes) {
            SCOPED_TRACE(std::string(client.name) + " size " + std::to_string(size));
            const std::string name = "file_" + std::to_string(size);
            // Seeds of size+3 and size+11 give the downloaded and uploaded files different
            // contents for every size.
            const Bytes bytes = pattern(size, static_cast<unsigned>(size) + 3);
            ASSERT_TRUE(m_server->setFile(name, bytes));
            const std::string fetched = m_dir + "/" + name + ".get";
            ASSERT_EQ(run(client.get, m_port, name, fetched), 0);
            EXPECT_EQ(md5(readFile(fetched)), md5(bytes));
            ASSERT_TRUE(m_observer.waitForEvents(++events));
            EXPECT_EQ(m_observer.events().back().kind, TFTPEvent::SendFile);

            const std::string upName = "up_" + std::to_string(size);
            const Bytes upBytes = pattern(size, static_cast<unsigned>(size) + 11);
            const std::string source = m_dir + "/" + upName;
            writeFile(source, upBytes);
            ASSERT_EQ(run(client.put, m_port, upName, source), 0);
            ASSERT_TRUE(m_observer.waitForEvents(++events));
            EXPECT_EQ(m_observer.events().back().kind, TFTPEvent::ReceiveFile);
            EXPECT_EQ(m_observer.events().back().name, upName);
            EXPECT_EQ(md5(m_server->getFile(upName)), md5(upBytes));
            // Both files are removed so that each size starts from a server without earlier files.
            m_server->removeFile(name);
            m_server->removeFile(upName);
        }
    }

    // Missing file: ERROR 1 to the client, `error` 1 to the observer. Upload
    // over the size limit: ERROR 3 and `error` 3, nothing stored.
    void errors(const Client& client)
    {
        if (!haveProgram(client.get[0].c_str()))
            GTEST_SKIP() << client.get[0] << " is not installed (scripts/deps.sh)";
        // A 1000-byte limit, so the 1500-byte upload below goes over it.
        m_server = openServer(&m_observer, 1000);
        ASSERT_TRUE(m_server);
        const std::string local = m_dir + "/out";
        const std::string log = m_dir + "/log";
        // The client's output goes to the log, so the check below can look for the error text when
        // the exit status is 0.
        const int status = run(client.get, m_port, "missing", local, log);
        const Bytes said = readFile(log);
        // tftp-hpa reports the error but exits with 0.
        EXPECT_TRUE(status != 0 ||
                    std::string(said.begin(), said.end()).find("Error code 1") != std::string::npos)
            << std::string(said.begin(), said.end());
        ASSERT_TRUE(m_observer.waitForEvents(1));
        EXPECT_EQ(m_observer.events()[0].kind, TFTPEvent::Error);
        EXPECT_EQ(m_observer.events()[0].code, 1);

        const std::string source = m_dir + "/big";
        writeFile(source, pattern(1500));
        // The exit status is not checked here; only the observer's event is.
        run(client.put, m_port, "big", source);
        ASSERT_TRUE(m_observer.waitForEvents(2));
        EXPECT_EQ(m_observer.events()[1].kind, TFTPEvent::Error);
        EXPECT_EQ(m_observer.events()[1].code, 3);
        EXPECT_TRUE(m_server->getFileList().empty());
    }

    RecordingObserver m_observer;
    std::unique_ptr<TFTPServer> m_server;
    std::string m_dir;
};

TEST_F(TFTPClient, CurlWithoutOptions)
{
    fetchAndUpload(kCurl);
}
TEST_F(TFTPClient, CurlWithOptions)
{
    fetchAndUpload(kCurlOptions);
}
TEST_F(TFTPClient, TftpHpa)
{
    fetchAndUpload(kTftpHpa);
}
TEST_F(TFTPClient, Atftp)
{
    fetchAndUpload(kAtftp);
}

TEST_F(TFTPClient, CurlErrors)
{
    errors(kCurl);
    // curl names the TFTP errors by exit code: 68 file not found.
    m_server.reset();
    // A fresh observer starts with no events, since m_observer already holds the ones from
    // errors().
    RecordingObserver observer;
    m_server = openServer(&observer, 1000);
    // The download runs against the new server.
    EXPECT_EQ(run(kCurl.get, m_port, "missing", m_dir + "/x"), 68);
    const std::string source = m_dir + "/big2";
    writeFile(source, pattern(1500));
    EXPECT_EQ(run(kCurl.put, m_port, "big2", source), 70) << "70: disk full";
    // The server is closed while the local observer it reports to is still alive.
    m_server.reset();
}
TEST_F(TFTPClient, TftpHpaErrors)
{
    errors(kTftpHpa);
}
TEST_F(TFTPClient, AtftpErrors)
{
    errors(kAtftp);
}

} // namespace
