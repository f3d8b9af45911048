<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Captions</name>
    <message>
        <source>Осталось: %1</source>
        <translation>Remaining: %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>Morvane: put a scrambled picture back together, tile by tile.</source>
        <translation>Morvane: put a scrambled picture back together, tile by tile.</translation>
    </message>
    <message>
        <source>A JPEG, BMP or icon file to open when the start window shows.</source>
        <translation>A JPEG, BMP or icon file to open when the start window shows.</translation>
    </message>
    <message>
        <source>Only one picture can be opened, but %1 were named.</source>
        <translation>Only one picture can be opened, but %1 were named.</translation>
    </message>
    <message>
        <source>Try &apos;morvane --help&apos; for more information.</source>
        <translation>Try &apos;morvane --help&apos; for more information.</translation>
    </message>
</context>
<context>
    <name>TGameForm</name>
    <message>
        <source>Игровое поле</source>
        <translation>Game board</translation>
    </message>
    <message>
        <source>Картинка собрана!</source>
        <translation>The picture is complete!</translation>
    </message>
    <message>
        <source>%1 на месте</source>
        <translation>%1 in place</translation>
    </message>
    <message>
        <source>%1 выбрана, из %2</source>
        <translation>%1 selected, from %2</translation>
    </message>
    <message>
        <source>%1 выбрана</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 from %2</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Morvane: справка</source>
        <translation>Morvane: help</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>КАК ИГРАТЬ</source>
        <translation>HOW TO PLAY</translation>
    </message>
    <message>
        <source>1. Выберите картинку: щёлкните «Нажми сюда» или нажмите Ctrl+O и выберите в окне файл JPEG или BMP. Картинка появится на её месте, а «Размер картинки» покажет её размер.</source>
        <translation>1. Choose a picture: click “Click here” or press Ctrl+O, and pick a JPEG or BMP file in the dialog. The picture appears in its place, and “Picture size” shows its size.</translation>
    </message>
    <message>
        <source>2. Выберите размер фрагмента в «Размер фрагмента»: 16x16, 32x32, 64x64 или 128x128 пикселей. «Фрагментов» покажет, сколько столбцов и строк фрагментов это даёт.</source>
        <translation>2. Choose a tile size in “Tile size”: 16x16, 32x32, 64x64 or 128x128 pixels. “Tiles” shows how many columns and rows of tiles that gives.</translation>
    </message>
    <message>
        <source>3. Нажмите «Старт» мышью или, когда кнопка в фокусе, пробелом или Enter. Откроется окно игры с перемешанными фрагментами. Его заголовок «Осталось: N» считает фрагменты не на своих местах; каждый из них обведён штрихпунктиром.</source>
        <translation>3. Press “Start” with the mouse, or with Space or Enter when it has the focus. The game window opens with the tiles scrambled. Its title, “Remaining: N”, counts the tiles still out of place; each of them carries a dash-dot outline.</translation>
    </message>
    <message>
        <source>4. Меняйте фрагменты местами, пока заголовок не покажет «Осталось: 0» и не появится сообщение «Картинка собрана!». Закройте окно игры, чтобы вернуться в окно «Старт»; «Старт» раздаёт новую игру с той картинкой и тем размером фрагмента, что выбраны тогда.</source>
        <translation>4. Swap tiles until the title reads “Remaining: 0” and the message “The picture is complete!” appears. Close the game window to return to the start window; “Start” deals a new game, with whatever picture and tile size are chosen then.</translation>
    </message>
    <message>
        <source>Выбрать можно только фрагмент не на своём месте. Первый выбор выделяет фрагмент (жёлтая рамка), второй меняет два фрагмента местами, а повторный выбор выделенного фрагмента снимает выделение.</source>
        <translation>Only misplaced tiles can be chosen. The first choice selects a tile (a yellow frame), the second swaps the two tiles, and choosing the selected tile again lets it go.</translation>
    </message>
    <message>
        <source>Мышь: щёлкните фрагмент, чтобы выбрать его. Нажмите на один фрагмент и перетащите указатель на другой: выбраны будут оба, и они поменяются местами; за краем поля указатель продолжает выбирать следующий фрагмент в свою сторону.</source>
        <translation>Mouse: click a tile to choose it. Press on one tile and drag onto another: both are chosen, so they swap; dragged beyond the board’s edge, the pointer keeps choosing the next tile toward it.</translation>
    </message>
    <message>
        <source>Клавиатура (поле в фокусе, когда окно игры открывается): переход на фрагмент выбирает его. Стрелки переходят на один фрагмент; Home и End — в первый и последний столбец, Page Up и Page Down — в первую и последнюю строку; Ctrl+Home и Ctrl+End — на первый и последний фрагмент. Место клавиатуры отмечено двойной чёрно-белой рамкой внутри клетки; щелчок мышью по полю убирает её.</source>
        <translation>Keyboard (the board has the focus when the game window opens): moving onto a tile chooses it. The arrow keys move one tile; Home and End go to the first and last column, Page Up and Page Down to the first and last row; Ctrl+Home and Ctrl+End to the first and the last tile. Where the keyboard is, a double black and white frame inside the cell shows; a click of the mouse on the board takes it away.</translation>
    </message>
    <message>
        <source>Колесо мыши (когда поле в фокусе): каждый щелчок колеса переходит на строку вниз (к себе) или вверх и выбирает этот фрагмент.</source>
        <translation>Mouse wheel (while the board has the focus): each notch moves one row down (rolled toward you) or up, choosing that tile.</translation>
    </message>
    <message>
        <source>КЛАВИШИ</source>
        <translation>KEYS</translation>
    </message>
    <message>
        <source>Ctrl+O — выбрать картинку (в окне «Старт»)
Tab — между «Старт» и размером фрагмента
Ctrl+W — закрыть окно игры
Ctrl+Q — выйти из программы
F1 — эта справка; Escape закрывает её</source>
        <translation>Ctrl+O — choose a picture (in the start window)
Tab — between “Start” and the tile size
Ctrl+W — close the game window
Ctrl+Q — quit the program
F1 — this help; Escape closes it</translation>
    </message>
    <message>
        <source>О ПРОГРАММЕ</source>
        <translation>ABOUT</translation>
    </message>
    <message>
        <source>Morvane %1: соберите перемешанную картинку, фрагмент за фрагментом.</source>
        <translation>Morvane %1: put a scrambled picture back together, tile by tile.</translation>
    </message>
    <message>
        <source>Свободная программа под лицензией GNU General Public License версии 3 или более поздней (GPL-3.0-or-later); она распространяется без каких-либо гарантий.</source>
        <translation>Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later); it comes with no warranty of any kind.</translation>
    </message>
    <message>
        <source>Руководство: man 6 morvane</source>
        <translation>Manual: man 6 morvane</translation>
    </message>
</context>
<context>
    <name>TStartForm</name>
    <message>
        <source>Нажми сюда</source>
        <translation>Click here</translation>
    </message>
    <message>
        <source>Размер картинки:</source>
        <translation>Picture size:</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Размер фрагмента:</source>
        <translation>Tile size:</translation>
    </message>
    <message>
        <source>Фрагментов:</source>
        <translation>Tiles:</translation>
    </message>
    <message>
        <source>Сюда можно перетащить только одну картинку</source>
        <translation>Only one picture can be dropped here</translation>
    </message>
    <message>
        <source>Сюда можно перетащить только файл картинки с этого компьютера</source>
        <translation>Only a picture file on this computer can be dropped here</translation>
    </message>
</context>
</TS>
