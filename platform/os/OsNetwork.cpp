// Connection state from the kernel's route tables.

#include "OsNetwork.h"

#include "RtlFileGate.h"

#include <QFile>
#include <QList>

#include <mutex>

namespace {

constexpr unsigned RouteUp = 0x0001;     // RTF_UP
constexpr unsigned RouteReject = 0x0200; // RTF_REJECT

std::mutex GProbeLock;
std::function<bool()> GProbe;

// The kernel's table, read through the file gate as every file by name (a regular file).
QByteArray ReadProcFile(const char* name) {
    TGateFile opened = OpenFile(QString::fromLatin1(name), TFileUse::Read);
    QFile f;
    if (!opened || !f.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    opened.Take();
    return f.readAll();
}

bool SystemProbe() {
    return RouteTablesHaveDefaultRoute(ReadProcFile("/proc/net/route"),
                                       ReadProcFile("/proc/net/ipv6_route"));
}

unsigned Hex(const QByteArray& field) {
    return field.toUInt(nullptr, 16);
}

} // namespace

bool RouteTablesHaveDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ... (one header line)
    const QList<QByteArray> v4 = ipv4Table.split('\n');
    for (qsizetype i = 1; i < v4.size(); ++i) {
        const QList<QByteArray> f = v4[i].simplified().split(' ');
        if (f.size() < 8 || f[0] == "lo")
            continue;
        const unsigned flags = Hex(f[3]);
        if (Hex(f[1]) == 0 && Hex(f[7]) == 0 && (flags & RouteUp) && !(flags & RouteReject))
            return true;
    }
    // Destination PrefixLen Source SrcPrefixLen NextHop Metric RefCnt Use Flags Iface
    for (const QByteArray& line : ipv6Table.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10 || f[9] == "lo")
            continue;
        const unsigned flags = Hex(f[8]);
        if (f[0] == QByteArray(32, '0') && Hex(f[1]) == 0 && (flags & RouteUp) &&
            !(flags & RouteReject))
            return true;
    }
    return false;
}

bool InternetConnected() {
    std::function<bool()> probe;
    {
        std::lock_guard lock(GProbeLock);
        probe = GProbe;
    }
    return probe ? probe() : SystemProbe();
}

void SetInternetConnectionProbe(std::function<bool()> probe) {
    std::lock_guard lock(GProbeLock);
    GProbe = std::move(probe);
}
