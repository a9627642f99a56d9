// The interface texts of every language, kept as the product has always shown
// them: trailing blanks, "..." against "…" and the wording of each translation are
// part of what users and screenshots expect, so none of them is tidied up here.
#include "core/texts.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "core/languages.h"

namespace touch {
namespace {

// One row per text, in the order of TextIndex: the text in every language, in the
// order of kLanguages (core/languages.h): Chinese, English, Italian, German, Korean.
// A new text is one more TextIndex name and one more row here.
struct TextRow {
  // Repeats the row's own position in kTexts. Lookups go by position and don't read this field; it
  // is there so that RowsFollowTheIndex can prove at compile time that position and name agree.
  TextIndex index;
  // The position in this array is the language column that LoadTexts picks. An initializer with
  // too few texts still compiles as an array and leaves the rest as empty views, which is why
  // EveryLanguageHasEveryText looks for empty ones.
  std::array<std::u16string_view, kLanguageCount> inLanguage;
};

// The master copy of the texts, fixed at compile time. LoadTexts copies one column of it into a
// TextTable, and GetText reads that table, not this one. The array takes its size from the rows
// written here, so a forgotten row makes it shorter without an error of its own; the
// static_asserts below catch that. They check count, order and non-empty texts, but not whether
// the languages within a row are in the right order: two swapped translations would compile and
// show up under the wrong language.
constexpr TextRow kTexts[] = {
    {kTextLicenseTitle, {
        u"安装协议",
        u"License Agreement",
        u"Contratto di Licenza",
        u"Lizenzvereinbarung ",
        u"라이선스 협정"}},
    {kTextPathCaption, {
        u"安装路径",
        u"Installation Path",
        u"Percorso installazione",
        u"Instalationsweg",
        u"설치 경로"}},
    {kTextBrowse, {
        u"浏览",
        u"Browse",
        u"Sfoglia",
        u"Blättern",
        u"둘러보기"}},
    {kTextAgree, {
        u"同意",
        u"Agree",
        u"Accetto",
        u"Stimme zu",
        u"동의함"}},
    {kTextDisagree, {
        u"不同意",
        u"Disagree",
        u"Non accetto",
        u"Stimme nicht zu",
        u"동의하지 않음"}},
    {kTextDevicePrompt, {
        u"请插入触摸屏 ...",
        u"Please plug in the multitouch device ...",
        u"Collegare la periferica multi-touch…",
        u"Bitte stecken sie das Multitouch Gerät ein...",
        u"터치 장치를 연결 하세요"}},
    {kTextPreparing, {
        u"准备安装 ...",
        u"Preparing ...",
        u"Preparazione…",
        u"Wird vorbereitet...",
        u"설치 준비중"}},
    {kTextComplete, {
        u"安装完成",
        u"Installation Complete!",
        u"Installazione Completa!",
        u"Installation abgeschlossen!",
        u"설치 완료"}},
    {kTextCancelled, {
        u"取消安装",
        u"Installation Cancelled!",
        u"Installazione Annullata!",
        u"Instalation abgebrochen!",
        u"설치 취소 됨"}},
    {kTextCopyingFile, {
        u"正在复制文件",
        u"Copying file ",
        u"Copia files",
        u"Datei wird Kopiert",
        u"파일 복사 중"}},
    {kTextDeletingFile, {
        u"正在删除文件",
        u"Deleting file",
        u"Cancellazione files",
        u"Datei wird gelöscht",
        u"파일 삭제 중"}},
    {kTextInstallingDrivers, {
        u"正在安装驱动，需要数分钟时间，请耐心等待……",
        u"Installing drivers, this may take several minutes, please wait...",
        u"Installazione drivers, questo potrebbe richiedere alcuni minuti, attendere prego…",
        u"Installation von Treibern kann einige Minuten dauern, bitte warten.",
        u"드라이버 설치중, 시간이 소요 되니 잠시만 기다리세요 "}},
    {kTextUninstallingDriver, {
        u"正在卸载驱动",
        u"Uninstalling driver...",
        u"Disinstallazione drivers…",
        u"Treiber werden deinstalliert ",
        u"드라이버 제거 중"}},
    {kTextInstallingService, {
        u"正在安装服务，需要数分钟时间，请耐心等待……",
        u"Installing servicing interface...",
        u"Installazione Interfaccia Manutenzione, attendere prego…",
        u"Installation von Service Schnittstelle, bitte warten",
        u"서버 설치중, 시간이 소요 되니 잠시만 기다리세요 "}},
    {kTextUninstallingService, {
        u"正在卸载服务",
        u"Uninstalling servicing interface...",
        u"Disinstallazione Interfaccia Manutenzione, attendere prego…",
        u"Service Schnittstelle wird deinstalliert, bitte warten",
        u"서비스 인터페이스 제거 중.잠시 기다리세요"}},
    {kTextErrorFiles, {
        u"创建文件失败",
        u"Error creating files!",
        u"Errore durante la creazione files!",
        u"Fehler bei der Datei",
        u"파일 생성 오류"}},
    {kTextErrorService, {
        u"安装服务失败",
        u"Error installing servicing interface, please try again after restart your computer.",
        u"Errore durante l'installazione Interfaccia Manutenzione, riavvia il sistema e riprova.",
        u"Fehler bei der Installation der Service Schnittstelle bitte versuchen Sie es erneut nach dem Sie den Copmuter neu gestartet haben. ",
        u"설치 실패,컴퓨터를 다시 시작하세요"}},
    {kTextConfiguringService, {
        u"正在配置服务接口……",
        u"Configuring servicing interface...",
        u"Configurazione Interfaccia Manutenzione…",
        u"Konfiguration der Service- Schnittstelle…",
        u"서버 인터페이스 설정 중"}},
    {kTextStoppingService, {
        u"正在停止服务……",
        u"Stopping servicing interface...",
        u"Arresto Interfaccia Manutenzione…",
        u"Anhalten Service- Schnittstelle...",
        u"서버 정지 중"}},
    {kTextCancellingSetup, {
        u"退出安装",
        u"Cancelling Setup",
        u"Annulla Installazione",
        u"Setup wird abgebrochen",
        u"설치 취소 중"}},
    {kTextConfirmCancel, {
        u"确定要取消安装吗?",
        u"Are you sure you want to cancel the setup?",
        u"Sei sicuro di voler annullare l'installazione?",
        u"Sind Sie sich sicher das Sie das Setup abbrechen wollen?",
        u"설치를 취소 하시겠습니까?"}},
    {kTextPreviousVersion, {
        u"发现已安装版本，正在卸载",
        u"Previous version found, uninstalling",
        u"Trovata una precedente versione del software, disinstallazione…",
        u"Frühere Version gefunden, wird deinstalliert!",
        u"이전 버전이 설치 되어 있습니다. 재거 중…"}},
    {kTextClose, {
        u"关闭",
        u"Close",
        u"Chiudi",
        u"Schließen",
        u"닫기"}},
    {kTextInstallFailed, {
        u"安装失败",
        u"Installation Failed!",
        u"Installazione Non Riuscita!",
        u"Installation fehlgeschlagen!",
        u"설치 실패"}},
    {kTextFolderDialogTitle, {
        u"选择目标路径",
        u"Choose the folder to install into",
        u"Scegliere la cartella di installazione",
        u"Wählen Sie den Ordner für die Installation",
        u"설치할 폴더를 선택하세요"}},
    {kTextFolderNotCreatable, {
        u"该文件夹不存在，也无法创建。请选择其他文件夹。",
        u"The folder does not exist and cannot be created. Please choose another folder.",
        u"La cartella non esiste e non può essere creata. Scegliere un'altra cartella.",
        u"Der Ordner existiert nicht und kann nicht angelegt werden. Bitte wählen Sie einen anderen Ordner.",
        u"폴더가 없으며 만들 수 없습니다. 다른 폴더를 선택하세요."}},
    {kTextFolderNotWritable, {
        u"无法写入该文件夹。请选择其他文件夹。",
        u"The folder cannot be written to. Please choose another folder.",
        u"Impossibile scrivere nella cartella. Scegliere un'altra cartella.",
        u"In den Ordner kann nicht geschrieben werden. Bitte wählen Sie einen anderen Ordner.",
        u"폴더에 쓸 수 없습니다. 다른 폴더를 선택하세요."}},
    {kTextFolderNotLocal, {
        u"该文件夹不在本地硬盘上。请选择其他文件夹。",
        u"The folder is not on a local fixed drive. Please choose another folder.",
        u"La cartella non si trova su un disco fisso locale. Scegliere un'altra cartella.",
        u"Der Ordner liegt nicht auf einer lokalen Festplatte. Bitte wählen Sie einen anderen Ordner.",
        u"폴더가 로컬 고정 드라이브에 있지 않습니다. 다른 폴더를 선택하세요."}},
    {kTextSpaceRequired, {
        u"所需空间：",
        u"Space required: ",
        u"Spazio richiesto: ",
        u"Benötigter Speicherplatz: ",
        u"필요한 공간: "}},
    {kTextSpaceAvailable, {
        u"可用空间：",
        u"Space available: ",
        u"Spazio disponibile: ",
        u"Verfügbarer Speicherplatz: ",
        u"사용 가능한 공간: "}},
    {kTextDeviceLater, {
        u"也可以稍后再连接触摸屏：连接后驱动即可使用。",
        u"You can also plug in the screen later: its drivers are ready when it arrives.",
        u"È possibile collegare lo schermo anche in seguito: i driver saranno pronti al collegamento.",
        u"Sie können den Bildschirm auch später anschließen: Die Treiber sind dann bereit.",
        u"화면은 나중에 연결해도 됩니다. 연결하면 드라이버가 바로 작동합니다."}},
    {kTextInstallNow, {
        u"立即安装",
        u"Install now",
        u"Installa ora",
        u"Jetzt installieren",
        u"지금 설치"}},
    {kTextPackageDamaged, {
        u"安装程序已损坏，请重新下载。",
        u"The setup program is damaged; download it again.",
        u"Il programma di installazione è danneggiato; scaricalo di nuovo.",
        u"Das Setup-Programm ist beschädigt; laden Sie es erneut herunter.",
        u"설치 프로그램이 손상되었습니다. 다시 다운로드하십시오."}},
};

// Compares each row's index with its position, counted from 0. If the first two rows changed
// places, row 0 would carry kTextPathCaption, which is 1, and the result would be false. Being
// constexpr, it runs in the static_assert below and costs nothing at run time.
constexpr bool RowsFollowTheIndex() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (kTexts[i].index != static_cast<int>(i)) return false;
  return true;
}
// Looks for an empty view in any column of any row. That finds a text left out at the end of a
// row, but a text left out in the middle is noticed only through the gap it leaves at the end, as
// the later ones move up one column.
constexpr bool EveryLanguageHasEveryText() {
  for (const TextRow& row : kTexts)
    for (std::u16string_view text : row.inLanguage)
      if (text.empty()) return false;
  return true;
}
// Needed beside the order check: with the last row missing, the remaining rows would still match
// their positions, yet the loop in LoadTexts, which runs to kTextCount, would read past the end of
// kTexts.
static_assert(std::size(kTexts) == kTextCount, "one row per TextIndex");
// LoadTexts stores row i in entry i and GetText is asked by TextIndex value, so a row out of place
// would show the wrong text without any error at run time.
static_assert(RowsFollowTheIndex(), "the rows follow the order of TextIndex");
// An empty text would look to a caller just like the empty string GetText returns for a missing
// entry.
static_assert(EveryLanguageHasEveryText(), "a row lacks the text of a language");

}  // namespace

// Fills the table with one language's texts and can be called again to change the language. The
// table owns its copies, so every reference GetText gave out earlier for this table dangles after
// the call; callers must fetch their texts anew.
void LoadTexts(TextTable& table, std::uint32_t languageId) {
  // Clearing first means that if an allocation below throws, the entries not yet reached are null
  // and read as empty, so the table never mixes two languages.
  FreeTexts(table);
  // The id goes through LanguageOrDefault before it is turned into a column, and the column is
  // worked out once because it is the same for every row. Column 1, for example, takes "Agree"
  // from the kTextAgree row.
  const std::size_t column = LanguageColumn(LanguageOrDefault(languageId));
  for (int i = 0; i < kTextCount; ++i)
    table.entries[i] = std::make_unique<std::u16string>(kTexts[i].inLanguage[column]);
}

// Leaves the table usable: GetText then returns the empty string for every index until LoadTexts
// fills it again. Resetting an entry that is already null does nothing, so repeated calls and a
// call on a table never loaded do no harm.
void FreeTexts(TextTable& table) {
  for (auto& entry : table.entries) entry.reset();
}

// Returns a reference into the table, not a copy. It stays valid until the next LoadTexts or
// FreeTexts on that table, or until the table itself goes away.
const std::u16string& GetText(const TextTable& table, int index) {
  // Static, so that the reference returned for a missing text outlives the call.
  static const std::u16string kNone;
  // The range tests must come before entries[index] is touched. With 33 texts, 32 is the last
  // index; -1 and 33 both give the empty string, as does a valid index whose entry is null.
  if (index < 0 || index >= kTextCount || !table.entries[index]) return kNone;
  return *table.entries[index];
}

}  // namespace touch
