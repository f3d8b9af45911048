<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="ru">
<context>
    <name>TStartForm</name>
    <message>
        <source>Нажми сюда</source>
        <translation>Cliquez ici</translation>
    </message>
    <message>
        <source>Размер картинки:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Размер фрагмента:</source>
        <translation type="unfinished">Taille des pièces :</translation>
    </message>
</context>
</TS>
