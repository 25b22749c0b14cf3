#pragma once
// The behaviour of a port setting list (the widget TComComboBox binds to it): its entries for one setting,
// the selection rules, and the user's choice written into the port.
//
// Entries are the setting's text forms (Windows-1252). A selection made by the program writes nothing and
// notifies no OnChange; only Choose (the user's choice) stores the parsed value, writes it into the port when
// AutoApply is on, then runs OnChange. A port error while writing propagates and OnChange does not run.

#include "serial/com_types.h"

#include "serial/tcomport.h"
#include <QByteArray>
#include <QByteArrayList>

#include <QObject>
#include <QPointer>

#include <functional>

enum TComProperty { cpNone, cpPort, cpBaudRate, cpDataBits, cpStopBits, cpParity, cpFlowControl };

// The selected value in parsed form, one field per setting.
struct TComSelect {
    QByteArray Port;
    TBaudRate BaudRate = br9600;
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TFlowControl FlowControl = fcCustom;

    void Store(TComProperty property, const QByteArray& text);
    // Writes the stored value of property into port (cpPort through portName, which maps a list entry to
    // the device name the port opens).
    void ApplyTo(TComProperty property, TCustomComPort& port,
                 const std::function<QByteArray(const QByteArray&)>& portName) const;
};

// The text form of the port's current value of property (the device name for cpPort).
QByteArray PortValueText(const TCustomComPort& port, TComProperty property);

class ComSettingList : public QObject {
    Q_OBJECT

public:
    explicit ComSettingList(QObject* parent = nullptr);
    ~ComSettingList() override;

    TComProperty ComProperty() const { return property_; }
    // Fills the entries for property (cpPort: the machine's ports from the port lister), then selects.
    void SetComProperty(TComProperty property);
    TCustomComPort* ComPort() const { return port_; }
    // Selects the entry of the port's current value (nothing when none is equal); without a port, the first.
    void SetComPort(TCustomComPort* port);
    bool AutoApply = false;

    // The machine's ports for cpPort; defaults to TCustomComPort::ListPorts on the system's roots.
    std::function<QByteArrayList()> PortLister;
    // The captions shown for the port entries, in their order (entries that are absent from the machine
    // say so); defaults to the entries themselves.
    std::function<QByteArrayList(const QByteArrayList&)> PortCaptions;
    // Device name of a port entry (entries that are not device names, such as the built-in encoder, map to
    // one); defaults to the entry itself.
    std::function<QByteArray(const QByteArray&)> PortName;
    // Runs after a user's choice has been applied.
    std::function<void()> OnChange;

    const QByteArrayList& Items() const { return items_; }
    // What the control shows for entry index: its caption for a port, else the entry itself.
    QByteArray Caption(int index) const;
    // Entries added by AddItem stay in the port list across refreshes.
    void AddItem(const QByteArray& text);
    // Lists the machine's ports again (cpPort only). The selected entry stays selected, listed even when its
    // device is gone; nothing is notified when neither the entries nor their captions changed.
    void RefreshPorts();
    void DeleteItem(int index);
    int IndexOfNoCase(const QByteArray& text) const;

    // -1 when nothing is selected.
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    // The selected entry, empty when nothing is selected.
    QByteArray Text() const;
    // Selects the entry equal to text ignoring case; leaves the selection alone when there is none.
    void SetText(const QByteArray& text);

    // The user chose entry index.
    void Choose(int index);
    const TComSelect& Selected() const { return selected_; }
    QByteArray DeviceNameOf(const QByteArray& entry) const;

signals:
    void itemsChanged();
    void itemIndexChanged(int index);

private:
    void fill();
    QByteArrayList portItems(const QByteArray& selected) const;
    void setCaptions();
    void selectFromPort();
    void forgetPort();

    TComProperty property_ = cpNone;
    QPointer<TCustomComPort> port_;
    QMetaObject::Connection portGone_;
    QByteArrayList items_;
    QByteArrayList captions_; // of the port entries; empty for the other settings
    QByteArrayList added_;    // entries added by AddItem
    int index_ = -1;
    TComSelect selected_;
};
