#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include "doctor/doctor.h"
#include "doctor/machine/secrets.h"
#include "fleet/report/collection.h"

using fleet::Report;

namespace {

QByteArray jsonOf(const Report &report)
{
    return QJsonDocument(fleet::reportObject(report)).toJson(QJsonDocument::Compact);
}

} // namespace

/// A machine's report: what is in it, how it is written and read.
class ReportTest : public QObject
{
    Q_OBJECT

private slots:
    void whatIsWrittenIsRead()
    {
        Report report;
        report.host = QStringLiteral("desk\n<b>");
        report.user = QStringLiteral("ann");
        report.home = QStringLiteral("/home/ann");
        report.made = QStringLiteral("2026-01-01T00:00:00Z");
        report.groups[QStringLiteral("fonts")].insert(QStringLiteral("a"), QStringLiteral("b"));
        report.findings.append(
            {QStringLiteral("check"), QStringLiteral("bad"), QStringLiteral("text")});
        report.unknown.append(QStringLiteral("other: why"));
        const fleet::ReadReport read = fleet::reportFromJson(jsonOf(report));
        QCOMPARE(read.problem, QString());
        QCOMPARE(jsonOf(read.report), jsonOf(report));
    }

    void whatIsNoReportIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("problem");
        QTest::newRow("nothing") << QByteArray() << "it is not JSON: ";
        QTest::newRow("cut") << QByteArray("{\"type\":\"report\"") << "it is not JSON: ";
        QTest::newRow("list") << QByteArray("[]") << "it is not a report";
        QTest::newRow("other") << QByteArray("{\"type\":\"finding\"}") << "it is not a report";
        QTest::newRow("later") << QByteArray("{\"type\":\"report\",\"version\":2}")
                               << "its version is 2, this program reads version 1";
        QTest::newRow("deep") << QByteArray(100000, '[') << "it is not JSON: ";
    }
    void whatIsNoReportIsRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, problem);
        const QString said = fleet::reportFromJson(json).problem;
        QVERIFY2(said.startsWith(problem), qPrintable(said));
    }

    void wrongKindsAreLeftOutAndLongTextsCut()
    {
        const QByteArray json =
            "{'type':'report','version':1,'host':7,'facts':{'a':3,'fonts':{'x':[1],'y':true}},"
            "'findings':['no',{'check':'" +
            QByteArray(100000, 'c') + "'}],'unknown':{}}";
        const fleet::ReadReport read = fleet::reportFromJson(QByteArray(json).replace('\'', '"'));
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.report.host, QStringLiteral("7"));
        QCOMPARE(read.report.groups.value(QStringLiteral("fonts")).value(QStringLiteral("y")),
                 QStringLiteral("yes"));
        QCOMPARE(read.report.findings.size(), 1);
        QCOMPARE(read.report.findings.first().check.size(), 4096);
    }

    void secretsAreHidden_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("token") << "GITHUB_TOKEN"
                               << "abc"
                               << "(hidden)";
        QTest::newRow("password") << "DbPassword"
                                  << "abc"
                                  << "(hidden)";
        QTest::newRow("key") << "AWS_ACCESS_KEY"
                             << "abc"
                             << "(hidden)";
        QTest::newRow("proxy") << "http_proxy"
                               << "http://ann:word@proxy:3128/"
                               << "http://(hidden)@proxy:3128/";
        QTest::newRow("empty") << "TOKEN"
                               << ""
                               << "";
        QTest::newRow("other") << "GTK_IM_MODULE"
                               << "fcitx"
                               << "fcitx";
        QTest::newRow("keyboard") << "XKBLAYOUT"
                                  << "de"
                                  << "de";
    }
    void secretsAreHidden()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QTEST(doctor::withoutSecret(name, value), "shown");
    }

    void aMachineIsDescribed()
    {
        const QTemporaryDir root;
        const auto put = [&root](const QString &path, const QByteArray &content) {
            QDir(root.path()).mkpath(QStringLiteral(".") + path.section(QLatin1Char('/'), 0, -2));
            QFile file(root.path() + path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        put(QStringLiteral("/etc/os-release"), "ID=debian\nPRETTY_NAME=\"Debian 12\"\n");
        put(QStringLiteral("/var/lib/dpkg/status"),
            "Package: fonts-x\nStatus: install ok installed\nVersion: 1\n\n"
            "Package: bash\nStatus: install ok installed\nVersion: 5\n");
        put(QStringLiteral("/home/ann/.config/gtk-3.0/settings.ini"),
            "[Settings]\ngtk-font-name=Sans 10\n");
        doctor::Machine machine;
        machine.root = root.path();
        machine.environment = {{QStringLiteral("HOME"), QStringLiteral("/home/ann")},
                               {QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8")},
                               {QStringLiteral("API_TOKEN"), QStringLiteral("abc")},
                               {QStringLiteral("SSH_TTY"), QStringLiteral("/dev/pts/1")}};
        const Report report = fleet::collectReport(machine, doctor::Doctor(machine), {});
        const auto fact = [&report](const char *group, const char *name) {
            return report.groups.value(QLatin1String(group)).value(QLatin1String(name));
        };
        QCOMPARE(report.home, QStringLiteral("/home/ann"));
        QCOMPARE(fact("system", "distribution"), QStringLiteral("Debian 12"));
        QCOMPARE(fact("packages", "fonts-x"), QStringLiteral("1"));
        QCOMPARE(fact("packages", "bash"), QString());
        QCOMPARE(fact("locale", "LANG"), QStringLiteral("de_DE.UTF-8"));
        QCOMPARE(fact("environment", "API_TOKEN"), QStringLiteral("(hidden)"));
        QVERIFY(!report.groups.value(QStringLiteral("environment"))
                     .contains(QStringLiteral("SSH_TTY")));
        QCOMPARE(fact("desktop", "~/.config/gtk-3.0/settings.ini [Settings] gtk-font-name"),
                 QStringLiteral("Sans 10"));
    }
};

QTEST_GUILESS_MAIN(ReportTest)
#include "tst_report.moc"
