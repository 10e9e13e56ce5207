#pragma once
// Where a copy between hives finds each of its targets: hive names are unique in a season only
// by convention, so the apiary the user ticked them in wins over every other holding the name.
#include <QtCore/QString>

class TEspaceVisite;
class TOBox;

// The box whose hive nom receives a copy made from a hive of source: the apiary rucherChoisi
// the targets were ticked in (opened in its tab through hote when needed), else source itself
// when it is a season apiary, else the season's apiary holding nom (hote's lookup, opened in a
// tab). nullptr when none holds it.
TOBox *RucherDeLaCible(TEspaceVisite &hote, TOBox &source, const QString &rucherChoisi, const QString &nom);
