<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QDialog</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <comment>verb</comment>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <location filename="main.cpp" line="3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Wordmill</name>
    <message>
        <source>Name</source>
        <translation variants="yes"><lengthvariant>Name</lengthvariant><lengthvariant>N.</lengthvariant></translation>
    </message>
</context>
</TS>
