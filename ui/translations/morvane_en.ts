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
