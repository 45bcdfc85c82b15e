/*
 * Finds the machine's first Bluetooth controller in two ways, directly from sysfs and through
 * BlueZ's object manager. The sysfs reader takes the first hciN folder and derives the on state
 * from its kill switch and the chipset from the device behind it. The BlueZ reader makes one
 * blocking call, sorts the adapters in the answer by path and takes the first. It then asks the
 * sysfs reader for the same hciN to get the chipset, while the on state comes from BlueZ alone. An
 * unusable answer hands the whole question to the sysfs reader.
 */
#include "platform/BluetoothControllers.h"

#include "platform/FileText.h"
#include "platform/SysfsAttribute.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace rodad {

SysfsBluetoothControllers::SysfsBluetoothControllers(QString root) : m_root(std::move(root)) {}

std::optional<BluetoothControllerState> SysfsBluetoothControllers::firstController() const
{
    // "hci0:12" and the like are connections, not controllers.
    static const QRegularExpression controllerName(QStringLiteral("^hci[0-9]+$"));
    // The first matching name settles the answer, even when controller() then finds no folder for
    // it; later names are not tried.
    for (const QString& name : sysfsEntries(underRoot(m_root, QStringLiteral("/sys/class/bluetooth")))) {
        if (controllerName.match(name).hasMatch())
            return controller(name);
    }
    return std::nullopt;
}

std::optional<BluetoothControllerState> SysfsBluetoothControllers::controller(const QString& name) const
{
    // The name may come from a D-Bus object path and is appended to a folder path below, so a
    // slash or a leading dot is refused: ".." would lead out of the bluetooth folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const QString folder = underRoot(m_root, QStringLiteral("/sys/class/bluetooth/")) + name;
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    BluetoothControllerState state;
    const QStringList switches = rfkillFoldersIn(folder);
    // With no switch, or one that cannot be read, on stays empty, which is different from off.
    if (!switches.isEmpty()) {
        if (const std::optional<bool> blocked = rfkillBlocked(switches.front()))
            state.on = !*blocked;
    }
    // A USB controller's device is one of the adapter's interfaces; the product name sits one level up.
    const QString device = folder + QStringLiteral("/device");
    // The path goes through the "device" link, so the file system takes ".." from the link's
    // target. Shortening the path as text would leave hciN/product, which is another place.
    state.chipset = readSysfsAttribute(device + QStringLiteral("/../product"));
    if (!state.chipset)
        state.chipset = sysfsLinkName(device + QStringLiteral("/driver"));
    return state;
}

namespace {

const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");

// hciN by its number, so hci10 comes after hci2; names of another form after all of them.
struct AdapterOrder {
    bool operator()(const QString& a, const QString& b) const
    {
        // Shorter paths sort first and equal lengths sort as text: "/org/bluez/hci2" has 15
        // characters and "/org/bluez/hci10" has 16, so hci2 wins, where plain text order would put
        // hci10 first.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

// The properties of every adapter in a GetManagedObjects answer, by object path; none
// when the answer has another shape.
std::optional<std::map<QString, QVariantMap, AdapterOrder>> adaptersIn(const QDBusMessage& reply)
{
    // The signature is checked before reading because the nested loops below rely on exactly this
    // shape. An error reply also ends here, as none, while a valid answer without adapters gives
    // an empty map; firstController() treats the two differently.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}")
        || reply.arguments().size() != 1)
        return std::nullopt;
    // Const on purpose: the non-const beginMapEntry() and endMapEntry() of QDBusArgument are for
    // writing a message, the const ones for reading it.
    const QDBusArgument objects = reply.arguments().front().value<QDBusArgument>();
    std::map<QString, QVariantMap, AdapterOrder> adapters;
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        objects.beginMapEntry();
        objects >> path;
        objects.beginMap();
        while (!objects.atEnd()) {
            QString interface;
            QVariantMap properties;
            objects.beginMapEntry();
            // Both values are read for every interface, wanted or not, since that is what moves
            // the reader on to the next entry.
            objects >> interface >> properties;
            objects.endMapEntry();
            if (interface == kAdapterInterface)
                adapters[path.path()] = properties;
        }
        objects.endMap();
        objects.endMapEntry();
    }
    objects.endMap();
    return adapters;
}

std::optional<QString> nameProperty(const QVariantMap& properties, const QString& key)
{
    // A missing key gives an invalid QVariant, which fails the type check just as a value of
    // another type does.
    const QVariant value = properties.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

// A limit of zero or less becomes 1 ms, because Qt takes a timeout of -1 as its own default rather
// than as no wait.
BluezBluetoothControllers::BluezBluetoothControllers(std::function<QDBusConnection()> bus,
                                                     std::shared_ptr<const SysfsBluetoothControllers> machine,
                                                     std::chrono::milliseconds timeLimit)
    : m_bus(std::move(bus)), m_machine(std::move(machine)),
      m_timeLimitMs(static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, timeLimit.count())))
{
}

std::optional<BluetoothControllerState> BluezBluetoothControllers::firstController() const
{
    const auto machineController = [this]() -> std::optional<BluetoothControllerState> {
        return m_machine ? m_machine->firstController() : std::nullopt;
    };
    if (!m_bus)
        return machineController();
    QDBusConnection bus = m_bus();
    if (!bus.isConnected())
        return machineController();
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
        QStringLiteral("GetManagedObjects"));
    const std::optional<std::map<QString, QVariantMap, AdapterOrder>> adapters =
        adaptersIn(bus.call(call, QDBus::Block, m_timeLimitMs));
    if (!adapters)
        return machineController();
    if (adapters->empty())
        return std::nullopt;

    // The map is sorted by AdapterOrder, so its first entry is the lowest numbered adapter. Both
    // names refer into the map, which has to outlive them.
    const auto& [path, properties] = *adapters->begin();
    BluetoothControllerState state;
    if (const QVariant powered = properties.value(QStringLiteral("Powered")); powered.typeId() == QMetaType::Bool)
        state.on = powered.toBool();
    if (m_machine) {
        // The last part of the path, "hci0" in "/org/bluez/hci0", is also the sysfs folder name.
        // Only the chipset is taken over; the kill switch state read along with it is dropped.
        if (const std::optional<BluetoothControllerState> own = m_machine->controller(path.section(QLatin1Char('/'), -1)))
            state.chipset = own->chipset;
    }
    if (!state.chipset)
        state.chipset = nameProperty(properties, QStringLiteral("Name"));
    if (!state.chipset)
        state.chipset = nameProperty(properties, QStringLiteral("Alias"));
    return state;
}

} // namespace rodad
