/*
 * Holds the entries of one port setting, its selection and the user's choice. fill loads a
 * setting's text table, or the port list for cpPort, and resets the selection. selectFromPort then
 * matches the bound port's current value ignoring case. Choose parses the chosen text into
 * TComSelect and, with AutoApply, writes it into the port through ApplyTo. The port is held by
 * QPointer and watched through its destroyed signal, so the list falls back to its first entry
 * when the port goes away.
 */
#include "serial/comsettinglist.h"

#include "core/text.h"
#include "serial/tcomport.h"

// Parsing uses the converters' fallbacks, so a text that names no value stores br9600, dbEight,
// sbOneStopBit, prNone or fcCustom.
void TComSelect::Store(TComProperty property, const QByteArray& text) {
    switch (property) {
    case cpPort:
        Port = text;
        break;
    case cpBaudRate:
        BaudRate = TextToBaudRate(text);
        break;
    case cpDataBits:
        DataBits = TextToDataBits(text);
        break;
    case cpStopBits:
        StopBits = TextToStopBits(text);
        break;
    case cpParity:
        Parity = TextToParity(text);
        break;
    case cpFlowControl:
        FlowControl = TextToFlowControl(text);
        break;
    case cpNone:
        break;
    }
}

void TComSelect::ApplyTo(TComProperty property, TCustomComPort& port,
                         const std::function<QByteArray(const QByteArray&)>& portName) const {
    switch (property) {
    case cpPort:
        // An empty portName function leaves the entry as the device name.
        port.SetPort(portName ? portName(Port) : Port);
        break;
    case cpBaudRate:
        port.SetBaudRate(BaudRate);
        break;
    case cpDataBits:
        port.SetDataBits(DataBits);
        break;
    case cpStopBits:
        port.SetStopBits(StopBits);
        break;
    case cpParity:
        port.Parity().SetBits(Parity);
        break;
    case cpFlowControl:
        port.FlowControl().SetFlowControl(FlowControl);
        break;
    case cpNone:
        break;
    }
}

QByteArray PortValueText(const TCustomComPort& port, TComProperty property) {
    switch (property) {
    case cpPort:
        return port.Port();
    case cpBaudRate:
        return BaudRateToText(port.BaudRate());
    case cpDataBits:
        return DataBitsToText(port.DataBits());
    case cpStopBits:
        return StopBitsToText(port.StopBits());
    case cpParity:
        return ParityToText(port.Parity().Bits());
    case cpFlowControl:
        return FlowControlToText(port.FlowControl().FlowControl());
    case cpNone:
        break;
    }
    return {};
}

ComSettingList::ComSettingList(QObject* parent) : QObject(parent) {
    // The default lister reads the system's roots, not the ones MachinePorts may redirect.
    PortLister = [] {
        QByteArrayList ports;
        TCustomComPort::ListPorts(ports);
        return ports;
    };
}

ComSettingList::~ComSettingList() {
    // Removes the hook on the port's destroyed signal, whose lambda calls forgetPort on this list.
    disconnect(portGone_);
}

void ComSettingList::SetComProperty(TComProperty property) {
    property_ = property;
    fill();
    // With no entries, as for cpNone, nothing is selected and the index stays -1 from fill.
    if (items_.isEmpty()) return;
    if (port_)
        selectFromPort();
    else
        SetItemIndex(0);
}

void ComSettingList::fill() {
    switch (property_) {
    case cpPort:
        items_ = portItems({});
        break;
    case cpBaudRate:
        items_ = BaudRateTexts();
        break;
    case cpDataBits:
        items_ = DataBitsTexts();
        break;
    case cpStopBits:
        items_ = StopBitsTexts();
        break;
    case cpParity:
        items_ = ParityTexts();
        break;
    case cpFlowControl:
        items_ = FlowControlTexts();
        break;
    case cpNone:
        items_.clear();
        break;
    }
    // fill always notifies both signals, even when the index was already -1.
    index_ = -1;
    setCaptions();
    emit itemsChanged();
    emit itemIndexChanged(index_);
}

QByteArrayList ComSettingList::portItems(const QByteArray& selected) const {
    // Order: the lister's ports, then entries added by AddItem, then selected, each skipped when
    // already present. Example: lister [ttyS0], added_ [X], selected ttyUSB0 that is gone gives
    // [ttyS0, X, ttyUSB0].
    QByteArrayList items = PortLister ? PortLister() : QByteArrayList();
    QByteArrayList kept = added_;
    if (!selected.isEmpty()) kept.append(selected);
    for (const QByteArray& entry : kept)
        if (!items.contains(entry)) items.append(entry);
    return items;
}

void ComSettingList::setCaptions() {
    captions_.clear();
    if (property_ == cpPort) captions_ = PortCaptions ? PortCaptions(items_) : items_;
}

QByteArray ComSettingList::Caption(int index) const {
    if (index < 0 || index >= items_.size()) return {};
    // A caption list shorter than the entries falls back to the entry itself.
    return index < captions_.size() ? captions_[index] : items_[index];
}

void ComSettingList::RefreshPorts() {
    if (property_ != cpPort) return;
    const QByteArray selected = Text();
    const QByteArrayList oldCaptions = captions_;
    QByteArrayList items = portItems(selected);
    // Unchanged entries keep the selection as it is. Only new captions, for example a port now
    // shown as absent, are notified.
    if (items == items_) {
        setCaptions();
        if (captions_ != oldCaptions) emit itemsChanged();
        return;
    }
    items_ = items;
    // The match is exact here, because selected comes from items_ itself and is always among the
    // new entries.
    index_ = selected.isEmpty() ? -1 : int(items_.indexOf(selected));
    setCaptions();
    emit itemsChanged();
    emit itemIndexChanged(index_);
}

void ComSettingList::SetComPort(TCustomComPort* port) {
    disconnect(portGone_);
    port_ = port;
    if (port) portGone_ = connect(port, &QObject::destroyed, this, [this] { forgetPort(); });
    if (items_.isEmpty()) return;
    if (port_)
        selectFromPort();
    else
        SetItemIndex(0);
}

void ComSettingList::forgetPort() {
    port_ = nullptr;
    if (!items_.isEmpty()) SetItemIndex(0);
}

void ComSettingList::selectFromPort() {
    // A port value that equals no entry gives -1, so nothing is selected.
    SetItemIndex(IndexOfNoCase(PortValueText(*port_, property_)));
}

void ComSettingList::AddItem(const QByteArray& text) {
    // The entry is also remembered in added_, so that portItems keeps it after a refresh.
    items_.append(text);
    added_.append(text);
    setCaptions();
    emit itemsChanged();
    emit itemIndexChanged(index_);
}

void ComSettingList::DeleteItem(int index) {
    if (index < 0 || index >= items_.size()) return;
    added_.removeAll(items_[index]);
    items_.removeAt(index);
    setCaptions();
    // Removing the selected entry clears the selection, and removing an entry above it shifts the
    // index down by one to keep the same entry selected.
    if (index_ == index)
        index_ = -1;
    else if (index_ > index)
        --index_;
    emit itemsChanged();
    emit itemIndexChanged(index_);
}

int ComSettingList::IndexOfNoCase(const QByteArray& text) const {
    for (int i = 0; i < items_.size(); ++i)
        if (textrules::equalNoCase(items_[i], text)) return i;
    return -1;
}

void ComSettingList::SetItemIndex(int index) {
    // Any index outside the entries becomes -1, and a repeat of the current index notifies
    // nothing.
    if (index < -1 || index >= items_.size()) index = -1;
    if (index == index_) return;
    index_ = index;
    emit itemIndexChanged(index_);
}

QByteArray ComSettingList::Text() const {
    return index_ >= 0 ? items_[index_] : QByteArray();
}

void ComSettingList::SetText(const QByteArray& text) {
    const int i = IndexOfNoCase(text);
    if (i >= 0) SetItemIndex(i);
}

void ComSettingList::Choose(int index) {
    SetItemIndex(index);
    // An invalid index clears the selection but stores nothing and does not run OnChange.
    if (index_ < 0) return;
    selected_.Store(property_, Text());
    // The value is stored before writing, so if ApplyTo throws, Selected() already holds the
    // choice while OnChange is skipped.
    if (AutoApply && port_) selected_.ApplyTo(property_, *port_, PortName);
    if (OnChange) OnChange();
}

QByteArray ComSettingList::DeviceNameOf(const QByteArray& entry) const {
    return PortName ? PortName(entry) : entry;
}
