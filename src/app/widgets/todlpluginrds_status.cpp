// The window's share of the status server: the same status and server as the service program, fed from the
// window's own components, when the settings give "Adresse d'écoute".

#include "app/statusfeed.h"
#include "app/widgets/todlpluginrds.h"
#include "core/apperror.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "serial/journal_line.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/pageparametrage.h"

#include <QDateTime>

void TODLPluginRDS::StartStatusServer() {
    if (settings::read(Settings, settings::ListenAddress).isEmpty()) return;
    status_ = std::make_unique<StationStatus>([this] { guarded([this] { Titling.NotificationODLChanged(); }); });
    ServiceStatus& status = status_->Status;
    FeedStatus({ComPort1, Supervisor, Titling, Journal, *pageParametrageState}, status);
    // The errors the window shows: the link's, and every one reaching the application-wide handler.
    connect(&Supervisor, &LinkSupervisor::linkError, &status,
            [&status](const QByteArray& message) { ReportStatusError(status, message); });
    setApplicationErrorHandler([this, &status](const AppError& error) {
        ReportStatusError(status, error.Message());
        ApplicationException(error);
    });
    const StationStatus::Outcome outcome = status_->StartServer(Settings);
    Journal.Add(EventLine(QDateTime::currentDateTime(), outcome.message, Supervisor.UsesSimulator()));
    if (!outcome.failed) {
        Tracer("status server on port " + QByteArray::number(status_->ServerPort()));
        return;
    }
    // Told where the port's errors are, never in a box: the window goes on feeding the encoder.
    ReportStatusError(status, outcome.message);
    pageParametrage->ShowError(textrules::doubleAmpersands(outcome.message));
    Tracer("status server refused");
}
