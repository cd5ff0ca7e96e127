// The menu bar of the cutter, item by item.
#include "cutter/shell/menu_layout.h"

#include "cutter/commands/command_ids.h"
#include "cutter/view/zoom_table.h"

namespace cutter {
namespace {

using K = MenuEntry::Kind;

MenuEntry item(std::string_view text, int id) { return {K::Item, text, id, {}}; }
MenuEntry separator() { return {K::Separator, {}, 0, {}}; }
MenuEntry submenu(std::string_view text, std::vector<MenuEntry> children)
{
    return {K::Submenu, text, 0, std::move(children)};
}

// The zoom submenu is the view's zoom table, the entries of the tool bar's zoom box.
std::vector<MenuEntry> zoomItems()
{
    std::vector<MenuEntry> items;
    for (const zoom::Entry& entry : zoom::kTable)
        items.push_back(item(entry.text, entry.commandId));
    return items;
}

std::vector<MenuEntry> buildLayout()
{
    using namespace cmd;
    return {
        submenu("ファイル(&F)",
                {item("開く(&O)...\tCtrl+O", kFileOpen),
                 item("クリップボードから開く(&M)", kOpenFromClipboard),
                 item("クリップボードへコピー(&J)", kCopyToClipboard),
                 item("閉じる(&C)", kFileClose),
                 item("上書き保存(&S)\tCtrl+S", kFileSave),
                 item("名前を付けて保存(&A)", kFileSaveAs),
                 separator(),
                 item("バッチ処理(&B)", kBatch),
                 separator(),
                 item("印刷(&P)...\tCtrl+P", kFilePrint),
                 item("印刷プレビュー(&V)", kFilePrintPreview),
                 item("プリンタの設定(&R)...", kFilePrintSetup),
                 separator(),
                 {K::RecentFiles, {}, kRecentFileFirst, {}},
                 separator(),
                 item("アプリケーションの終了(&X)", kAppExit)}),
        submenu("編集(&E)",
                {item("元に戻す(&U)\tCtrl+Z", kUndo),
                 item("やり直し(&R)\tCtrl+Y", kRedo),
                 separator(),
                 item("切り取り(&T)\tCtrl+X", kCut),
                 item("コピー(&C)\tCtrl+C", kCopy),
                 item("貼り付け(&P)\tCtrl+V", kPaste),
                 item("削除(&D)\tDel", kDelete),
                 separator(),
                 item("すべて選択(&L)\tCtrl+A", kSelectAll),
                 separator(),
                 item("元画像変換(&G)\tCtrl+G", kConvertSource),
                 item("元画像のトリミング(&T)", kTrimSource)}),
        submenu("表示(&V)",
                {item("ツールバー(&T)", kViewToolBar),
                 item("配置 バー(&H)", kViewAlignBar),
                 item("サイズ バー(&R)", kViewSizeBar),
                 item("ステータス バー(&S)", kViewStatusBar),
                 separator(),
                 submenu("表示倍率", zoomItems()),
                 item("全体表示", kWholeView),
                 item("任意ズーム", kZoomRectTool),
                 item("ズーム100", kZoom100Tool),
                 separator(),
                 item("枠名表示(&N)", kFrameNames),
                 submenu("枠表示モード",
                         {item("輪郭(EXOR)", kModeOutlineXor), item("輪郭(色)", kModeOutlineColour),
                          item("面(EXOR)", kModeAreaXor)}),
                 item("枠色設定'(&C)", kFrameColour),
                 item("背景色設定", kBackgroundColour),
                 separator(),
                 item("Mirune表示(&A)", kMirune),
                 separator(),
                 item("枠のプロパティ(&P)\tAlt+Enter", kFrameProperties)}),
        submenu("レイアウト(&L)",
                {item("切り取り枠選択ﾓｰﾄﾞ(&S)\tCtrl+Q", kSelectMode),
                 item("切り取り枠作成ﾓｰﾄﾞ(&M)\tCtrl+U", kCreateMode),
                 separator(),
                 submenu("配置(&H)",
                         {item("左端(&L)\tCtrl+L", kAlignLeft),
                          item("左右中央(&H)\tCtrl+H", kAlignHorizontalCentre),
                          item("右端(&R)\tCtrl+R", kAlignRight), item("上端(&T)\tCtrl+T", kAlignTop),
                          item("上下中央(&V)\tCtrl+M", kAlignVerticalCentre),
                          item("下端(&B)\tCtrl+D", kAlignBottom)}),
                 submenu("スペースの均等化(&C)",
                         {item("左右方向へ(&H)\tCtrl+E", kSpaceAcross), item("下へ(&V)\tCtrl+D", kSpaceDown)}),
                 submenu("同じサイズに設定(&M)",
                         {item("幅(&W)\tCtrl+I", kSameWidth), item("高さ(&H)\tCtrl+J", kSameHeight),
                          item("両方(&B)\tCtrl+J", kSameSize)}),
                 separator(),
                 item("画像切り出し(&O)\tCtrl+N", kCutOut)}),
        submenu("ツール(&T)",
                {item("枠情報 記憶(&S)", kStoreFrameInfo), item("枠情報 読出し(&L)", kReadFrameInfo),
                 separator(), item("枠メッシュ作成(&M)", kFrameMesh), separator(),
                 item("画像変換ツール(&C)\tCtrl+F", kConversionTool)}),
        submenu("ヘルプ(&H)",
                {item("Trimora のバージョン情報(&A)...", kAbout), separator(),
                 item("ショートカットキーの使い方(&S)", kHelpShortcut),
                 item("枠名マクロ書式(&M)", kHelpMacro)}),
    };
}

void collectIds(const std::vector<MenuEntry>& entries, std::vector<int>& out)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == K::Item)
            out.push_back(e.id);
        else if (e.kind == K::Submenu)
            collectIds(e.children, out);
    }
}

std::string_view findText(const std::vector<MenuEntry>& entries, int id)
{
    for (const MenuEntry& e : entries) {
        if (e.kind == K::Item && e.id == id)
            return e.text;
        if (e.kind == K::Submenu) {
            const std::string_view found = findText(e.children, id);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

} // namespace

const std::vector<MenuEntry>& mainMenuLayout()
{
    static const std::vector<MenuEntry> layout = buildLayout();
    return layout;
}

std::vector<int> menuCommandIds()
{
    std::vector<int> ids;
    collectIds(mainMenuLayout(), ids);
    return ids;
}

std::string_view menuText(int id)
{
    return findText(mainMenuLayout(), id);
}

} // namespace cutter
