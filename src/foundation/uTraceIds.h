#pragma once
// The catalogue of trace ids: two hex digits for the unit, three for the routine name.
// The same routine name keeps the same number in every unit.
//
// Routine names (shared numbers):
//   000 Go            004 bCloseClick    00C FormClose     01B bAideClick
//   020 bOkClick      027 FormKeyPress   029 bAnnulClick   057 bPrintClick
//   067 bSaveClick
// Numbers from 100 up are drawn by the units themselves, listed here as they come:
//   35100 GetStr
//   2D100 Encode, 2D101 FillControls, 2D102 Decode, 2D103 bEnregClick (store), 2D104 ActProps,
//   33120..3312F hive operations of the main window, 33130..33139 undo, rename, archived
//   compositions and dead colonies, 33140..3314F the visit tree and the operation tree,
//   33180..3318F help, contact and update commands, 33190..3319F photos, searches and data upkeep
//   2D108 store (the model), 2D109 Go (the model), 2D145 Go (history window), 2D146 Filtrer,
//   2D105 DefOldProps, 2D106 ReperageHausse, 2D107 division step, 2D110 InitPlans, 2D111 plan
//   proposal, 2D120..2D127 the input checks; 0F100 PlansToStr, 0F101 strToPlan
//   2D130 partner entries, 2D131 MouvCadres, 2D132 frame-transfer step, 2D133 bAjoutClick,
//   2D134 bAnnulEAClick, 2D135 division targets placed, 2D136 a visit's other side, 2D137 its
//   date corrected, 2D138 a supers history written, 2D140 hive history, 2D141 HistDate,
//   2D142 HistComplet, 2D143 ListeInfos, 2D144 FiltrerClick
//   2D150 SaisieChange, 2D151 SecuDate (the form); 4A100 cboxRucherChange, 4A001 get (chooser)
//   1C100 Construire, 1C101 bExporterClick, 1C102 bCopyClick, 1C103 bHistoClick, 1C104 the
//   opening of a balance (window-free)
//   3111B ListeEssaimsVendus; 29104 Applique (frame-equipment chooser model)
//   21100 LitPropri, 21101 ValidePropri, 21102 ChoisitModele, 21103 EtendValeur, 21104 the model
//   of a whole apiary (properties model), 21105..21109 the form's buttons, 21110 its Go (21000 is
//   uCopyPrint's); 07100 CopyReine, 07101 the copy to the targets
//   11100 the phone link, 11101..11103 drawQR, cbRuchesClick, bRuchesClick; 13100 EncodeQR,
//   13101 defText, 13102 the labels document, 13103 toUpdate, 13104 Update, 13105 bCopyClick,
//   13106 bExportClick; 331C0..331C2 the QR commands of the main window
//   331D0 ColoniesEnDeuxLieux, 331D1 ControleLieuxAuDemarrage
// tests/CMakeLists.txt checks that no two TraceStep calls share an id.
//
// Units (hex): 08 uGetDate, 0B uInfoColor (0B100..0B102 the synthesis blocks), 0F uPlans, 1C uBilans,
// 2C uIntro, 2D uVisit, 2E uVisiStack, 2F uGraph (2F100..2F108 the chart's model and drawing),
// 30 uReglages, 31 uRucherOutils, 33 MainUnit, 35 uGetStr, 36 uDatesOutils, 37 uApiBox (37140
// AppliqueMouvement, 37141 ReprendMouvement: its move journal),
// 38 uTextesOutils, 39 uAbout, 3A uDiversOutils, 3B uRichInfo, 3C uPlanRuche, 3D kwRichEdit,
// 4A uRuches, 21 uCopyPrint (21000, 21020) and uPropri (21100 up), 07 uExtend, 27 uTable (27100 ConstruireActions, 27101 Legende, 27102 the queens' state,
// 27103 the register's Construire, 27104 its season reading; the window's 27000 Go, 27027 FormKeyPress,
// 27057 bPrintClick, 27067 bSaveClick)
// 28 uReine (28100 SetSoucheNum, 28101 the validation, 28102 bChercherClick, 28103 bInitClick,
// 28104 the opening's fields, 28105 bVendreClick), 20 uElev (20100 GetPhase, 20101 GetAFaire,
// 20102 GetActuel, 20103 bValidClick, 20104 bSuppClick, 20105 Calendrier, 20106 the visit),
// 06 uEval (06100 the ranking, 06101 the guide, 06102..06103 rating and clearing, 06104 FillList,
// 06105 lbRuchesClick, 06106 rgClick, 06107 bHistoClick, 06108 Guide, 06109 AideMemoClick),
// 09 uHistoSelect (09100 Copier1Click, 09101 Chart1ClickSeries) (others as they are built).
// 14 uRenTrans (14100 the season walk, 14101 the name check, 14102 RemplaceRefs, 14103 the action, 14104 the
// workshop exchange, 14110 SuitReecritures), 16 uRuchette (16100 the placement), 18 uSerie (18100 the files).
// Phone links: 1B uMelvMobil (1B100 the visit listing, 1B101 SecuVersion, 1B102 the visit code,
// 1B103 its store, 1B104 sendConfig, 1B105 the year's apiaries; the window: 1B000 Go, 1B00C FormClose,
// 1B106 the configuration run, 1B107 voxTimerTimer, 1B108 ListerVisites, 1B109 ReVoxMouseDown,
// 1B10A TraiteVisite, 1B10B Decoder, 1B10C MaintenanceClick), 0A uImport (0A100 Verifier,
// 0A101 Decoder, 0A102 the store, 0A103 the name correction, 0A104 bCollerClick, 0A105 VoirVisite,
// 0A106 bEnregClick), 04 uCorrigeNom. 11 uPrepVis, 13 uQRCode.
// 24 uMemo (24100 CalendElev, 24101 the day lines, 24102..24103 the supers taken off, 24104 the queens
// sold; the window: 24000 Go, 24001 the sale, 24002 bJoursClick, 24003 bValiderClick, 24004 bSauverClick,
// 24005 bRechargerClick, 24006 bViderClick, 24007 the free entry), 0E uPilHaus (0E100..0E108 the stacks
// model; 0E000 Go, 0E001 the drop, 0E067 bSaveClick), 00 uActSimple (00100 the checks, 00101 the action;
// 00000 Go, 00020 bAppliOkClick), 28107 bVendreClick (the queen form).
