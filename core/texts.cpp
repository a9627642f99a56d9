// The interface texts of the five languages, kept as the product has always shown
// them: trailing blanks, "..." against "…" and the wording of each translation are
// part of what users and screenshots expect, so none of them is tidied up here.
#include "core/texts.h"

#include <array>
#include <string_view>

namespace touch {
namespace {

using Texts = std::array<std::u16string_view, kTextCount>;

// English: language id 1033 and every id without a table of its own.
constexpr Texts kEnglish = {
    u"License Agreement",  // 0
    u"Installation Path",  // 1
    u"Browse",  // 2
    u"Agree",  // 3
    u"Disagree",  // 4
    u"Please plug in the multitouch device ...",  // 5
    u"Preparing ...",  // 6
    u"Installation Complete!",  // 7
    u"Installation Cancelled!",  // 8
    u"Copying file ",  // 9
    u"Deleting file",  // 10
    u"Installing drivers, this may take several minutes, please wait...",  // 11
    u"Uninstalling driver...",  // 12
    u"Installing servicing interface...",  // 13
    u"Uninstalling servicing interface...",  // 14
    u"Error creating files!",  // 15
    u"Error installing drivers, please try again after restart your computer.",  // 16
    u"Error installing servicing interface, please try again after restart your computer.",  // 17
    u"Configuring servicing interface...",  // 18
    u"Stopping servicing interface...",  // 19
    u"Cancelling Setup",  // 20
    u"Are you sure you want to cancel the setup?",  // 21
    u"Previous version found, uninstalling",  // 22
    u"Close",  // 23
    u"Installation Failed!",  // 24
    u"Choose the folder to install into",  // 25
    u"The folder does not exist and cannot be created. Please choose another folder.",  // 26
    u"The folder cannot be written to. Please choose another folder.",  // 27
    u"The folder is not on a local fixed drive. Please choose another folder.",  // 28
    u"Space required: ",  // 29
    u"Space available: ",  // 30
    u"You can also plug in the screen later: its drivers are ready when it arrives.",  // 31
    u"Install now",  // 32
};

// Chinese (2052).
constexpr Texts kChinese = {
    u"安装协议",  // 0
    u"安装路径",  // 1
    u"浏览",  // 2
    u"同意",  // 3
    u"不同意",  // 4
    u"请插入触摸屏 ...",  // 5
    u"准备安装 ...",  // 6
    u"安装完成",  // 7
    u"取消安装",  // 8
    u"正在复制文件",  // 9
    u"正在删除文件",  // 10
    u"正在安装驱动，需要数分钟时间，请耐心等待……",  // 11
    u"正在卸载驱动",  // 12
    u"正在安装服务，需要数分钟时间，请耐心等待……",  // 13
    u"正在卸载服务",  // 14
    u"创建文件失败",  // 15
    u"安装驱动失败，请重启计算机再试一次。",  // 16
    u"安装服务失败",  // 17
    u"正在配置服务接口……",  // 18
    u"正在停止服务……",  // 19
    u"退出安装",  // 20
    u"确定要取消安装吗?",  // 21
    u"发现已安装版本，正在卸载",  // 22
    u"关闭",  // 23
    u"安装失败",  // 24
    u"选择目标路径",  // 25
    u"该文件夹不存在，也无法创建。请选择其他文件夹。",  // 26
    u"无法写入该文件夹。请选择其他文件夹。",  // 27
    u"该文件夹不在本地硬盘上。请选择其他文件夹。",  // 28
    u"所需空间：",  // 29
    u"可用空间：",  // 30
    u"也可以稍后再连接触摸屏：连接后驱动即可使用。",  // 31
    u"立即安装",  // 32
};

// Italian (1040).
constexpr Texts kItalian = {
    u"Contratto di Licenza",  // 0
    u"Percorso installazione",  // 1
    u"Sfoglia",  // 2
    u"Accetto",  // 3
    u"Non accetto",  // 4
    u"Collegare la periferica multi-touch…",  // 5
    u"Preparazione…",  // 6
    u"Installazione Completa!",  // 7
    u"Installazione Annullata!",  // 8
    u"Copia files",  // 9
    u"Cancellazione files",  // 10
    u"Installazione drivers, questo potrebbe richiedere alcuni minuti, attendere prego…",  // 11
    u"Disinstallazione drivers…",  // 12
    u"Installazione Interfaccia Manutenzione, attendere prego…",  // 13
    u"Disinstallazione Interfaccia Manutenzione, attendere prego…",  // 14
    u"Errore durante la creazione files!",  // 15
    u"Errore durante l'installazione drivers, riavvia il sistema e riprova.",  // 16
    u"Errore durante l'installazione Interfaccia Manutenzione, riavvia il sistema e riprova.",  // 17
    u"Configurazione Interfaccia Manutenzione…",  // 18
    u"Arresto Interfaccia Manutenzione…",  // 19
    u"Annulla Installazione",  // 20
    u"Sei sicuro di voler annullare l'installazione?",  // 21
    u"Trovata una precedente versione del software, disinstallazione…",  // 22
    u"Chiudi",  // 23
    u"Installazione Non Riuscita!",  // 24
    u"Scegliere la cartella di installazione",  // 25
    u"La cartella non esiste e non può essere creata. Scegliere un'altra cartella.",  // 26
    u"Impossibile scrivere nella cartella. Scegliere un'altra cartella.",  // 27
    u"La cartella non si trova su un disco fisso locale. Scegliere un'altra cartella.",  // 28
    u"Spazio richiesto: ",  // 29
    u"Spazio disponibile: ",  // 30
    u"È possibile collegare lo schermo anche in seguito: i driver saranno pronti al collegamento.",  // 31
    u"Installa ora",  // 32
};

// German (1031).
constexpr Texts kGerman = {
    u"Lizenzvereinbarung ",  // 0
    u"Instalationsweg",  // 1
    u"Blättern",  // 2
    u"Stimme zu",  // 3
    u"Stimme nicht zu",  // 4
    u"Bitte stecken sie das Multitouch Gerät ein...",  // 5
    u"Wird vorbereitet...",  // 6
    u"Installation abgeschlossen!",  // 7
    u"Instalation abgebrochen!",  // 8
    u"Datei wird Kopiert",  // 9
    u"Datei wird gelöscht",  // 10
    u"Installation von Treibern kann einige Minuten dauern, bitte warten.",  // 11
    u"Treiber werden deinstalliert ",  // 12
    u"Installation von Service Schnittstelle, bitte warten",  // 13
    u"Service Schnittstelle wird deinstalliert, bitte warten",  // 14
    u"Fehler bei der Datei",  // 15
    u"Fehler Bei der installation von Treibern, bitte versuchen Sie es ernueut nach dem Sie ihren Computer neu gestartet haben.",  // 16
    u"Fehler bei der Installation der Service Schnittstelle bitte versuchen Sie es erneut nach dem Sie den Copmuter neu gestartet haben. ",  // 17
    u"Konfiguration der Service- Schnittstelle…",  // 18
    u"Anhalten Service- Schnittstelle...",  // 19
    u"Setup wird abgebrochen",  // 20
    u"Sind Sie sich sicher das Sie das Setup abbrechen wollen?",  // 21
    u"Frühere Version gefunden, wird deinstalliert!",  // 22
    u"Schließen",  // 23
    u"Installation fehlgeschlagen!",  // 24
    u"Wählen Sie den Ordner für die Installation",  // 25
    u"Der Ordner existiert nicht und kann nicht angelegt werden. Bitte wählen Sie einen anderen Ordner.",  // 26
    u"In den Ordner kann nicht geschrieben werden. Bitte wählen Sie einen anderen Ordner.",  // 27
    u"Der Ordner liegt nicht auf einer lokalen Festplatte. Bitte wählen Sie einen anderen Ordner.",  // 28
    u"Benötigter Speicherplatz: ",  // 29
    u"Verfügbarer Speicherplatz: ",  // 30
    u"Sie können den Bildschirm auch später anschließen: Die Treiber sind dann bereit.",  // 31
    u"Jetzt installieren",  // 32
};

// Korean (1042).
constexpr Texts kKorean = {
    u"라이선스 협정",  // 0
    u"설치 경로",  // 1
    u"둘러보기",  // 2
    u"동의함",  // 3
    u"동의하지 않음",  // 4
    u"터치 장치를 연결 하세요",  // 5
    u"설치 준비중",  // 6
    u"설치 완료",  // 7
    u"설치 취소 됨",  // 8
    u"파일 복사 중",  // 9
    u"파일 삭제 중",  // 10
    u"드라이버 설치중, 시간이 소요 되니 잠시만 기다리세요 ",  // 11
    u"드라이버 제거 중",  // 12
    u"서버 설치중, 시간이 소요 되니 잠시만 기다리세요 ",  // 13
    u"서비스 인터페이스 제거 중.잠시 기다리세요",  // 14
    u"파일 생성 오류",  // 15
    u"드라이버 설치 실패 ,컴퓨터를 다시 시작하세요",  // 16
    u"설치 실패,컴퓨터를 다시 시작하세요",  // 17
    u"서버 인터페이스 설정 중",  // 18
    u"서버 정지 중",  // 19
    u"설치 취소 중",  // 20
    u"설치를 취소 하시겠습니까?",  // 21
    u"이전 버전이 설치 되어 있습니다. 재거 중…",  // 22
    u"닫기",  // 23
    u"설치 실패",  // 24
    u"설치할 폴더를 선택하세요",  // 25
    u"폴더가 없으며 만들 수 없습니다. 다른 폴더를 선택하세요.",  // 26
    u"폴더에 쓸 수 없습니다. 다른 폴더를 선택하세요.",  // 27
    u"폴더가 로컬 고정 드라이브에 있지 않습니다. 다른 폴더를 선택하세요.",  // 28
    u"필요한 공간: ",  // 29
    u"사용 가능한 공간: ",  // 30
    u"화면은 나중에 연결해도 됩니다. 연결하면 드라이버가 바로 작동합니다.",  // 31
    u"지금 설치",  // 32
};

const Texts& TextsOf(std::uint32_t languageId) {
  switch (languageId) {
    case 1031: return kGerman;
    case 1040: return kItalian;
    case 1042: return kKorean;
    case 2052: return kChinese;
    default: return kEnglish;
  }
}

}  // namespace

void LoadTexts(TextTable& table, std::uint32_t languageId) {
  FreeTexts(table);
  const Texts& texts = TextsOf(languageId);
  for (int i = 0; i < kTextCount; ++i) table.entries[i] = std::make_unique<std::u16string>(texts[i]);
}

void FreeTexts(TextTable& table) {
  for (auto& entry : table.entries) entry.reset();
}

const std::u16string& GetText(const TextTable& table, int index) {
  static const std::u16string kNone;
  if (index < 0 || index >= kTextCount || !table.entries[index]) return kNone;
  return *table.entries[index];
}

}  // namespace touch
