// Where the program falls back or gives up, it says so in its layer's logging category: nothing
// by default, the message when QT_LOGGING_RULES asks for it (the test runs both ways).
#include "compositor.h"
#include "desktoplog.h"
#include "handlerguard.h"
#include "pictures.h"
#include "platformlog.h"
#include "screencopy.h"
#include "testsupport.h"

#include <stdexcept>

namespace {
struct Logged {
    QString category, text;
};
// Global because a Qt message handler is a plain function and can carry no state of its own.
std::vector<Logged> logged;

// Keeps debug messages of the program's own categories and drops the rest without passing it on,
// which is why it stays installed only around one fallback.
void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg && QByteArrayView(context.category).startsWith("davidiriz.")) {
        logged.push_back({QString::fromLatin1(context.category), text});
    }
}

// One case: the category and opening words expected, and the code that provokes the message. The
// lambdas in the table capture nothing, so they convert to plain function pointers.
struct Fallback {
    const char* name;
    const QLoggingCategory& (*category)();
    const char* message; // how the message begins
    void (*fallBack)();
};
const Fallback fallbacks[] = {
    {"a picture that cannot be read", lcPlatform, "picture \":/no/such.bmp\"",
     [] {
         QVERIFY(StoredPicture(":/no/such.bmp").isNull());
     }},
    {"an error with no application to show it", lcPlatform, "error dropped",
     [] {
         // The handler in place is taken out so that guarded() finds none, then put back for the
         // rows that follow.
         GuardedExceptionHandler application = setGuardedExceptionHandler({});
         guarded([] { throw std::runtime_error("dropped"); });
         setGuardedExceptionHandler(std::move(application));
     }},
    {"the fade's way", lcDesktop, "fade: over a copy of the screen",
     [] {
         QCOMPARE(HowToFade(), FadeWay::OverScreenCopy);
     }},
    {"a screen copy without X", lcDesktop, "screen copy: not read straight",
     [] {
         QImage copy;
         GrabScreen(QRect(0, 0, 4, 4), copy);
     }},
};
} // namespace

class TestLogging : public QObject {
    Q_OBJECT

private slots:
    void fallbacksAreLoggedOnRequest_data() { addCaseRows(fallbacks); }
    void fallbacksAreLoggedOnRequest() {
        const Fallback& row = fetchCase(fallbacks);
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(record);
        row.fallBack();
        // Put back before the comparisons, because a failed one returns from the test at once. A
        // check that fails inside fallBack() only leaves its lambda, so this line is still
        // reached.
        qInstallMessageHandler(previous);
        const bool asked = qEnvironmentVariable("QT_LOGGING_RULES").contains("davidiriz");
        QCOMPARE(row.category().isDebugEnabled(), asked);
        const bool found = std::any_of(logged.begin(), logged.end(), [&row](const Logged& l) {
            return l.category == QLatin1String(row.category().categoryName()) &&
                   l.text.startsWith(QString::fromUtf8(row.message));
        });
        // Checks both ways: the message must be there when asked for and missing when not.
        QCOMPARE(found, asked);
        if (!asked) {
            QCOMPARE(logged.size(), 0u);
        }
    }
};

DAVI_TEST_MAIN(TestLogging)

#include "tst_logging.moc"
