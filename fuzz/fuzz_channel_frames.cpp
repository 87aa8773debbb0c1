// Any bytes a companion writes to the panel's local socket: the server takes
// the frames that keep the rules and closes the connection on the first that
// breaks them. Those rules lie in how the server reads a connection (a reply
// sent to it, a length past the limit), not in the decoder alone, so the
// bytes go through a real connection to a server in this process.
#include "fuzz/FuzzSupport.h"
#include "platform/LocalChannel.h"

#include <QLocalSocket>
#include <cstdint>
#include <cstdlib>

namespace {

platform::LocalServer* g_server = nullptr;
QString g_socketPath;

// Socket notifiers fire from the event loop; a few rounds let the server take
// the connection, read what arrived and answer. No clock is involved.
void Pump(QLocalSocket& client)
{
    for (int round = 0; round < 6; ++round) {
        QCoreApplication::processEvents();
        client.readAll();
        if (client.state() == QLocalSocket::UnconnectedState)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::MakeSandbox();
    fuzzsupport::MakeApplication(argc, argv);
    g_server = new platform::LocalServer;
    if (g_server->ClaimName(QStringLiteral("Qlnpan")) != platform::LocalServer::Claim::Claimed)
        abort();
    g_socketPath = platform::LocalServer::SocketPath(QStringLiteral("Qlnpan"));
    g_server->SetHandler([](const platform::ChannelMessage& message, const platform::Companion&) {
        return platform::ChannelReply{message.lParam, message.data};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QLocalSocket client;
    client.connectToServer(g_socketPath);
    if (!client.waitForConnected(1000))
        abort();
    client.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    client.flush();
    Pump(client);
    client.abort();
    // The server sees the end of the connection and lets it go.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    g_server->Companions();
    return 0;
}
