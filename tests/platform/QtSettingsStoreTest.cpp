/*
 * Checks the QSettings-backed store through CConfig. The tests cover a settings path that is a
 * folder, round trips of text with blanks and bytes above 0x7F, and the tuner password kept in a
 * separate file. A non-numeric text stored where a number belongs reads as the default. Each test
 * writes through one store and reads through a second store on the same INI file, so values must
 * reach the file, not just memory. A store whose file cannot be used reports it through Problem()
 * and leaves the folder untouched; writes then do not persist and reads give defaults. A last test
 * converts text to and from Windows-1252.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QFile>
#include <memory>

#include "config/SourceSetting.h"

#include "config/Config.h"
#include "config/SettingIds.h"
#include "platform/QtSettingsStore.h"
#include "platform/QtText.h"

namespace farlo {
namespace {

class QtStore : public ::testing::Test {
 protected:
  // Each call opens a new QSettings on the same file, so a later store sees what an earlier one
  // wrote.
  std::unique_ptr<QSettings> Ini() const {
    return std::make_unique<QSettings>(m_dir.filePath("Farlo.conf"), QSettings::IniFormat);
  }
  QTemporaryDir m_dir;
};

TEST_F(QtStore, ASettingsFileThatIsAFolderIsNamedAndNothingIsWrittenIntoIt) {
  // A folder with content occupies the settings file's name.
  ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Farlo.conf/inside")));
  CQtSettingsStore store(Ini());
  // Problem() names both the cause and the native path.
  EXPECT_NE(store.Problem().find("is a folder"), std::string::npos) << store.Problem();
  EXPECT_NE(store.Problem().find(QDir::toNativeSeparators(m_dir.filePath("Farlo.conf")).toStdString()),
            std::string::npos)
      << store.Problem();
  CConfig config(store);
  config.WriteIntSetting(setting::ValidityOn, 7);
  // The write of 7 does not persist and the default 3 is read back.
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 3) << "the default";
  EXPECT_TRUE(QFileInfo(m_dir.filePath("Farlo.conf")).isDir());
  EXPECT_EQ(QDir(m_dir.filePath("Farlo.conf")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{QStringLiteral("inside")});

  // A usable path reports an empty problem.
  CQtSettingsStore usual(std::make_unique<QSettings>(m_dir.filePath("Other.conf"), QSettings::IniFormat));
  EXPECT_EQ(usual.Problem(), "");
}

TEST_F(QtStore, ValuesRoundTripWithBlanksCommasAndHighBytes) {
  {
    CQtSettingsStore store(Ini());
    CConfig config(store);
    // Leading blanks and long number strings must come back unchanged.
    config.WriteStringSetting(setting::InitFreq, " 87.50");
    config.WriteStringSetting(setting::StnsLbCols, " 42 27 42 38324 53 41 26 25 24");
    config.WriteStringSetting(setting::OwnDescription(1), "Kest\xe4l\xe4, north, \xb0");
    config.WriteStringSetting(setting::QuickKey(3, 7), "SWE");
    config.WriteIntSetting(setting::ValidityOn, 7);
  }
  CQtSettingsStore store(Ini());
  CConfig config(store);
  EXPECT_EQ(config.ReadStringSetting(setting::InitFreq), " 87.50");
  EXPECT_EQ(config.ReadStringSetting(setting::StnsLbCols), " 42 27 42 38324 53 41 26 25 24");
  EXPECT_EQ(config.ReadStringSetting(setting::OwnDescription(1)), "Kest\xe4l\xe4, north, \xb0");
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 7);
  // The nested section is a nested group.
  EXPECT_EQ(store.Settings().value("Finder/Files/QuickKey3_7").toString(), "SWE");
}

// A tuner server's password lies in a file of its own beside the settings,
// readable by the user only; the settings file never holds it.
TEST_F(QtStore, ThePasswordIsAPrivateFileBesideTheSettings) {
  CQtSettingsStore store(Ini());
  // Writing a source address with a password puts the password into a file of its own, named by
  // kSourcePasswordSecret.
  ASSERT_TRUE(WriteSourceSetting(store, "xdr://s3cret@tuner.example.org:7373"));
  // Sync flushes the INI file, so reading it below shows what was written.
  store.Settings().sync();
  const QString secret =
      m_dir.filePath(QString::fromLatin1(kSourcePasswordSecret.data(), kSourcePasswordSecret.size()));
  ASSERT_TRUE(QFile::exists(secret));
#ifndef _WIN32
  // On non-Windows systems only the owner's read and write bits may be set.
  EXPECT_EQ(QFile::permissions(secret) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
            QFile::Permissions());
#endif
  QFile settings(m_dir.filePath("Farlo.conf"));
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_FALSE(settings.readAll().contains("s3cret"));
  CQtSettingsStore again(Ini());
  // A new store joins the stored address and the separate password back into the full address.
  EXPECT_EQ(ReadSourceSetting(again), "xdr://s3cret@tuner.example.org:7373");
  // Forgotten with the server: the file goes.
  ASSERT_TRUE(WriteSourceSetting(again, ""));
  EXPECT_FALSE(QFile::exists(secret));
}

TEST_F(QtStore, ATextWhereANumberBelongsReadsAsMissing) {
  auto ini = Ini();
  // "lots" cannot be read as a number and reads as missing, giving the default 3; "12" is text
  // that parses.
  ini->setValue("RDS/ValidityOn", "lots");
  ini->setValue("RDS/ValidityOff", "12");
  ini->sync();
  CQtSettingsStore store(std::move(ini));
  CConfig config(store);
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 3);
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOff), 12);
}

TEST(QtText, Cp1252BoundaryReplacesWhatItCannotHold) {
  // Characters the code page holds convert to their single byte and back; those it cannot hold
  // become "?".
  EXPECT_EQ(FromCp1252("\x80\xb0"), QString::fromUtf8("\xe2\x82\xac\xc2\xb0"));
  EXPECT_EQ(ToCp1252(QString::fromUtf8("\xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x93\xbb")), "\x80 ? ?");
}

}  // namespace
}  // namespace farlo
