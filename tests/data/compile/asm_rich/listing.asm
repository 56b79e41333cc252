; ASM file created by Helmor Daventor programme V@PROGRAM_VERSION@
; File created on Thu Mar  5 14:07:09 2026

; SYSTEM NAME : SYS
; VERSION :     1.00
; AUTHOR :      Ann 
; SYSTEM NOTES :
; First line
; Second line
; ROUTER VERSION:5.00

; Frames defined
; XFRAME-A
; VELTO
; IVFRAME
; T10KEYS

; Panels defined
; Kemrow
; Jastel
; Tevrin
; Ivrel
; JastelA
; Nestra
; Tamsel

; Special interfaces defined
; GPIO-8


DW    CHECK     ;ROM CHECK WORD
DW    TTYPE     ;TABLE TYPE AND VERSION
DW    XTAB      ;XPT TABLE
DW    NTAB      ;NAME TABLE
DW    LEV1BAR   ;LEVEL 1 BARRING
DW    LEV2BAR   ;LEVEL 2 BARRING
DW    0         ;
DW    0         ;
DW    0         ;
DW    0         ;
DW    0         ;
DW    0         ;
DW    MTAB      ;MNEMONIC TABLE
DW    E-SALVOS  ;SALVO 08-09
DW    0         ;
DW    DATA02    ; GPI MAPPING TABLE
DW    0         ;
DW    SALVO01   ;SALVO-01
DW    SALVO02   ;SALVO-02
DW    SALVO03   ;SALVO-03
DW    SALVO04   ;SALVO-04
DW    SALVO05   ;SALVO-05
DW    SALVO06   ;SALVO-06
DW    SALVO07   ;SALVO-07
DW    0         ;00
DW    0         ;01
DW    0         ;02
DW    FRM03     ;03 MAIN Main frame
DW    0         ;04
DW    PAN05     ;05 DESK Desk panel
DW    INT06     ;06 GPIO Tally outputs
DW    0         ;07
DW    0         ;08
DW    FRM09     ;09 MAIN Main frame
DW    FRM0A     ;0A VELTO type 47
DW    FRM0B     ;0B IVFRAME type 52
DW    FRM0C     ;0C T10KEYS type 10
DW    0         ;0D
DW    0         ;0E
DW    0         ;0F
DW    0         ;10
DW    0         ;11
DW    0         ;12
DW    0         ;13
DW    PAN14     ;14 Jastel Jastel panel
DW    PAN15     ;15 Tevrin Tevrin panel
DW    PAN16     ;16 Ivrel Ivrel panel
DW    0         ;17
DW    PAN18     ;18 Tamsel Tamsel panel
DW    PAN19     ;19 JastelA JastelA panel
DW    PAN1A     ;1A Nestra Nestra panel
DW    0         ;1B
DW    0         ;1C
DW    0         ;1D
DW    0         ;1E
DW    0         ;1F
DW    0         ;20
DW    0         ;21
DW    0         ;22
DW    0         ;23
DW    0         ;24
DW    0         ;25
DW    0         ;26
DW    0         ;27
DW    0         ;28
DW    0         ;29
DW    0         ;2A
DW    0         ;2B
DW    0         ;2C
DW    0         ;2D
DW    0         ;2E
DW    0         ;2F
DW    0         ;30
DW    0         ;31
DW    0         ;32
DW    0         ;33
DW    0         ;34
DW    0         ;35
DW    0         ;36
DW    0         ;37
DW    0         ;38
DW    0         ;39
DW    0         ;3A
DW    0         ;3B
DW    0         ;3C
DW    0         ;3D
DW    0         ;3E
DW    0         ;3F

;TABLE TYPE AND VERSION
TTYPE:  DB "SYS 1.00 Ann Site" 


NTAB:
; LEVEL NAMES
DB "VIDEO   " 
DB "AUDIO   " 
DB "        " 
DB "        " 
DB "        " 
DB "        " 
DB "        " 
DB "        " 
DB  0FFH

; DEST SELECT NAMES
;   -NAME-      L1  L2  L3  L4  L5  L6  L7  L8
DB "DST0    ",   1,  1,  0,  0,  0,  0,  0,  0 ;dest 0
DB "DST1    ",   2,  2,  0,  0,  0,  0,  0,  0 ;dest 1
DB "DST2    ",   3,  3,  0,  0,  0,  0,  0,  0 ;dest 2
DB "DST004  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST005  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST006  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST007  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST008  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST009  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST010  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST011  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST012  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST013  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST014  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST015  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST016  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST017  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST018  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST019  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST020  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST021  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST022  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST023  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST024  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST025  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST026  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST027  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST028  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST029  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST030  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST031  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST032  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST033  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST034  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST035  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST036  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST037  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST038  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST039  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST040  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST041  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST042  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST043  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST044  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST045  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST046  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST047  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST048  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST049  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST050  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST051  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST052  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST053  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST054  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST055  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST056  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST057  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST058  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST059  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST060  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST061  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST062  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST063  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST064  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST065  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST066  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST067  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST068  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST069  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST070  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST071  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST072  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST073  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST074  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST075  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST076  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST077  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST078  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST079  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST080  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST081  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST082  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST083  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST084  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST085  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST086  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST087  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST088  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST089  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST090  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST091  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST092  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST093  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST094  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST095  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST096  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST097  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST098  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST099  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST100  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST101  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST102  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST103  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST104  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST105  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST106  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST107  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST108  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST109  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST110  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST111  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST112  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST113  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST114  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST115  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST116  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST117  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST118  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST119  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST120  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST121  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST122  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST123  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST124  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST125  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST126  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST127  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST128  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST129  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST130  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST131  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST132  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST133  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST134  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST135  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST136  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST137  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST138  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST139  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST140  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST141  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST142  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST143  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST144  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST145  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST146  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST147  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST148  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST149  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST150  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST151  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST152  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST153  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST154  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST155  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST156  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST157  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST158  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST159  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB "DST160  ",   0,  0,  0,  0,  0,  0,  0,  0 ;
DB  0FFH

; SRCE SELECT NAMES
;   -NAME-      L1  L2  L3  L4  L5  L6  L7  L8
DB "SRC0    ",   1,  1,  0,  0,  0,  0,  0,  0 ;source 0
DB "SRC1    ",   2,  2,  0,  0,  0,  0,  0,  0 ;source 1
DB "SRC2    ",   3,  3,  0,  0,  0,  0,  0,  0 ;source 2
DB "SRC004  ",   4,  4,  4,  4,  4,  4,  4,  4 ;
DB "SRC005  ",   5,  5,  5,  5,  5,  5,  5,  5 ;
DB "SRC006  ",   6,  6,  6,  6,  6,  6,  6,  6 ;
DB "SRC007  ",   7,  7,  7,  7,  7,  7,  7,  7 ;
DB "SRC008  ",   8,  8,  8,  8,  8,  8,  8,  8 ;
DB "SRC009  ",   9,  9,  9,  9,  9,  9,  9,  9 ;
DB "SRC010  ",  10, 10, 10, 10, 10, 10, 10, 10 ;
DB "SRC011  ",  11, 11, 11, 11, 11, 11, 11, 11 ;
DB "SRC012  ",  12, 12, 12, 12, 12, 12, 12, 12 ;
DB "SRC013  ",  13, 13, 13, 13, 13, 13, 13, 13 ;
DB "SRC014  ",  14, 14, 14, 14, 14, 14, 14, 14 ;
DB "SRC015  ",  15, 15, 15, 15, 15, 15, 15, 15 ;
DB "SRC016  ",  16, 16, 16, 16, 16, 16, 16, 16 ;
DB "SRC017  ",  17, 17, 17, 17, 17, 17, 17, 17 ;
DB "SRC018  ",  18, 18, 18, 18, 18, 18, 18, 18 ;
DB "SRC019  ",  19, 19, 19, 19, 19, 19, 19, 19 ;
DB "SRC020  ",  20, 20, 20, 20, 20, 20, 20, 20 ;
DB "SRC021  ",  21, 21, 21, 21, 21, 21, 21, 21 ;
DB "SRC022  ",  22, 22, 22, 22, 22, 22, 22, 22 ;
DB "SRC023  ",  23, 23, 23, 23, 23, 23, 23, 23 ;
DB "SRC024  ",  24, 24, 24, 24, 24, 24, 24, 24 ;
DB "SRC025  ",  25, 25, 25, 25, 25, 25, 25, 25 ;
DB "SRC026  ",  26, 26, 26, 26, 26, 26, 26, 26 ;
DB "SRC027  ",  27, 27, 27, 27, 27, 27, 27, 27 ;
DB "SRC028  ",  28, 28, 28, 28, 28, 28, 28, 28 ;
DB "SRC029  ",  29, 29, 29, 29, 29, 29, 29, 29 ;
DB "SRC030  ",  30, 30, 30, 30, 30, 30, 30, 30 ;
DB "SRC031  ",  31, 31, 31, 31, 31, 31, 31, 31 ;
DB "SRC032  ",  32, 32, 32, 32, 32, 32, 32, 32 ;
DB "SRC033  ",  33, 33, 33, 33, 33, 33, 33, 33 ;
DB "SRC034  ",  34, 34, 34, 34, 34, 34, 34, 34 ;
DB "SRC035  ",  35, 35, 35, 35, 35, 35, 35, 35 ;
DB "SRC036  ",  36, 36, 36, 36, 36, 36, 36, 36 ;
DB "SRC037  ",  37, 37, 37, 37, 37, 37, 37, 37 ;
DB "SRC038  ",  38, 38, 38, 38, 38, 38, 38, 38 ;
DB "SRC039  ",  39, 39, 39, 39, 39, 39, 39, 39 ;
DB "SRC040  ",  40, 40, 40, 40, 40, 40, 40, 40 ;
DB "SRC041  ",  41, 41, 41, 41, 41, 41, 41, 41 ;
DB "SRC042  ",  42, 42, 42, 42, 42, 42, 42, 42 ;
DB "SRC043  ",  43, 43, 43, 43, 43, 43, 43, 43 ;
DB "SRC044  ",  44, 44, 44, 44, 44, 44, 44, 44 ;
DB "SRC045  ",  45, 45, 45, 45, 45, 45, 45, 45 ;
DB "SRC046  ",  46, 46, 46, 46, 46, 46, 46, 46 ;
DB "SRC047  ",  47, 47, 47, 47, 47, 47, 47, 47 ;
DB "SRC048  ",  48, 48, 48, 48, 48, 48, 48, 48 ;
DB "SRC049  ",  49, 49, 49, 49, 49, 49, 49, 49 ;
DB "SRC050  ",  50, 50, 50, 50, 50, 50, 50, 50 ;
DB "SRC051  ",  51, 51, 51, 51, 51, 51, 51, 51 ;
DB "SRC052  ",  52, 52, 52, 52, 52, 52, 52, 52 ;
DB "SRC053  ",  53, 53, 53, 53, 53, 53, 53, 53 ;
DB "SRC054  ",  54, 54, 54, 54, 54, 54, 54, 54 ;
DB "SRC055  ",  55, 55, 55, 55, 55, 55, 55, 55 ;
DB "SRC056  ",  56, 56, 56, 56, 56, 56, 56, 56 ;
DB "SRC057  ",  57, 57, 57, 57, 57, 57, 57, 57 ;
DB "SRC058  ",  58, 58, 58, 58, 58, 58, 58, 58 ;
DB "SRC059  ",  59, 59, 59, 59, 59, 59, 59, 59 ;
DB "SRC060  ",  60, 60, 60, 60, 60, 60, 60, 60 ;
DB "SRC061  ",  61, 61, 61, 61, 61, 61, 61, 61 ;
DB "SRC062  ",  62, 62, 62, 62, 62, 62, 62, 62 ;
DB "SRC063  ",  63, 63, 63, 63, 63, 63, 63, 63 ;
DB "SRC064  ",  64, 64, 64, 64, 64, 64, 64, 64 ;
DB "SRC065  ",  65, 65, 65, 65, 65, 65, 65, 65 ;
DB "SRC066  ",  66, 66, 66, 66, 66, 66, 66, 66 ;
DB "SRC067  ",  67, 67, 67, 67, 67, 67, 67, 67 ;
DB "SRC068  ",  68, 68, 68, 68, 68, 68, 68, 68 ;
DB "SRC069  ",  69, 69, 69, 69, 69, 69, 69, 69 ;
DB "SRC070  ",  70, 70, 70, 70, 70, 70, 70, 70 ;
DB "SRC071  ",  71, 71, 71, 71, 71, 71, 71, 71 ;
DB "SRC072  ",  72, 72, 72, 72, 72, 72, 72, 72 ;
DB "SRC073  ",  73, 73, 73, 73, 73, 73, 73, 73 ;
DB "SRC074  ",  74, 74, 74, 74, 74, 74, 74, 74 ;
DB "SRC075  ",  75, 75, 75, 75, 75, 75, 75, 75 ;
DB "SRC076  ",  76, 76, 76, 76, 76, 76, 76, 76 ;
DB "SRC077  ",  77, 77, 77, 77, 77, 77, 77, 77 ;
DB "SRC078  ",  78, 78, 78, 78, 78, 78, 78, 78 ;
DB "SRC079  ",  79, 79, 79, 79, 79, 79, 79, 79 ;
DB "SRC080  ",  80, 80, 80, 80, 80, 80, 80, 80 ;
DB "SRC081  ",  81, 81, 81, 81, 81, 81, 81, 81 ;
DB "SRC082  ",  82, 82, 82, 82, 82, 82, 82, 82 ;
DB "SRC083  ",  83, 83, 83, 83, 83, 83, 83, 83 ;
DB "SRC084  ",  84, 84, 84, 84, 84, 84, 84, 84 ;
DB "SRC085  ",  85, 85, 85, 85, 85, 85, 85, 85 ;
DB "SRC086  ",  86, 86, 86, 86, 86, 86, 86, 86 ;
DB "SRC087  ",  87, 87, 87, 87, 87, 87, 87, 87 ;
DB "SRC088  ",  88, 88, 88, 88, 88, 88, 88, 88 ;
DB "SRC089  ",  89, 89, 89, 89, 89, 89, 89, 89 ;
DB "SRC090  ",  90, 90, 90, 90, 90, 90, 90, 90 ;
DB "SRC091  ",  91, 91, 91, 91, 91, 91, 91, 91 ;
DB "SRC092  ",  92, 92, 92, 92, 92, 92, 92, 92 ;
DB "SRC093  ",  93, 93, 93, 93, 93, 93, 93, 93 ;
DB "SRC094  ",  94, 94, 94, 94, 94, 94, 94, 94 ;
DB "SRC095  ",  95, 95, 95, 95, 95, 95, 95, 95 ;
DB "SRC096  ",  96, 96, 96, 96, 96, 96, 96, 96 ;
DB "SRC097  ",  97, 97, 97, 97, 97, 97, 97, 97 ;
DB "SRC098  ",  98, 98, 98, 98, 98, 98, 98, 98 ;
DB "SRC099  ",  99, 99, 99, 99, 99, 99, 99, 99 ;
DB "SRC100  ", 100,100,100,100,100,100,100,100 ;
DB "SRC101  ", 101,101,101,101,101,101,101,101 ;
DB "SRC102  ", 102,102,102,102,102,102,102,102 ;
DB "SRC103  ", 103,103,103,103,103,103,103,103 ;
DB "SRC104  ", 104,104,104,104,104,104,104,104 ;
DB "SRC105  ", 105,105,105,105,105,105,105,105 ;
DB "SRC106  ", 106,106,106,106,106,106,106,106 ;
DB "SRC107  ", 107,107,107,107,107,107,107,107 ;
DB "SRC108  ", 108,108,108,108,108,108,108,108 ;
DB "SRC109  ", 109,109,109,109,109,109,109,109 ;
DB "SRC110  ", 110,110,110,110,110,110,110,110 ;
DB "SRC111  ", 111,111,111,111,111,111,111,111 ;
DB "SRC112  ", 112,112,112,112,112,112,112,112 ;
DB "SRC113  ", 113,113,113,113,113,113,113,113 ;
DB "SRC114  ", 114,114,114,114,114,114,114,114 ;
DB "SRC115  ", 115,115,115,115,115,115,115,115 ;
DB "SRC116  ", 116,116,116,116,116,116,116,116 ;
DB "SRC117  ", 117,117,117,117,117,117,117,117 ;
DB "SRC118  ", 118,118,118,118,118,118,118,118 ;
DB "SRC119  ", 119,119,119,119,119,119,119,119 ;
DB "SRC120  ", 120,120,120,120,120,120,120,120 ;
DB "SRC121  ", 121,121,121,121,121,121,121,121 ;
DB "SRC122  ", 122,122,122,122,122,122,122,122 ;
DB "SRC123  ", 123,123,123,123,123,123,123,123 ;
DB "SRC124  ", 124,124,124,124,124,124,124,124 ;
DB "SRC125  ", 125,125,125,125,125,125,125,125 ;
DB "SRC126  ", 126,126,126,126,126,126,126,126 ;
DB "SRC127  ", 127,127,127,127,127,127,127,127 ;
DB "SRC128  ", 128,128,128,128,128,128,128,128 ;
DB "SRC129  ", 129,129,129,129,129,129,129,129 ;
DB "SRC130  ", 130,130,130,130,130,130,130,130 ;
DB "SRC131  ", 131,131,131,131,131,131,131,131 ;
DB "SRC132  ", 132,132,132,132,132,132,132,132 ;
DB "SRC133  ", 133,133,133,133,133,133,133,133 ;
DB "SRC134  ", 134,134,134,134,134,134,134,134 ;
DB "SRC135  ", 135,135,135,135,135,135,135,135 ;
DB "SRC136  ", 136,136,136,136,136,136,136,136 ;
DB "SRC137  ", 137,137,137,137,137,137,137,137 ;
DB "SRC138  ", 138,138,138,138,138,138,138,138 ;
DB "SRC139  ", 139,139,139,139,139,139,139,139 ;
DB "SRC140  ", 140,140,140,140,140,140,140,140 ;
DB "SRC141  ", 141,141,141,141,141,141,141,141 ;
DB "SRC142  ", 142,142,142,142,142,142,142,142 ;
DB "SRC143  ", 143,143,143,143,143,143,143,143 ;
DB "SRC144  ", 144,144,144,144,144,144,144,144 ;
DB "SRC145  ", 145,145,145,145,145,145,145,145 ;
DB "SRC146  ", 146,146,146,146,146,146,146,146 ;
DB "SRC147  ", 147,147,147,147,147,147,147,147 ;
DB "SRC148  ", 148,148,148,148,148,148,148,148 ;
DB "SRC149  ", 149,149,149,149,149,149,149,149 ;
DB "SRC150  ", 150,150,150,150,150,150,150,150 ;
DB "SRC151  ", 151,151,151,151,151,151,151,151 ;
DB "SRC152  ", 152,152,152,152,152,152,152,152 ;
DB "SRC153  ", 153,153,153,153,153,153,153,153 ;
DB "SRC154  ", 154,154,154,154,154,154,154,154 ;
DB "SRC155  ", 155,155,155,155,155,155,155,155 ;
DB "SRC156  ", 156,156,156,156,156,156,156,156 ;
DB "SRC157  ", 157,157,157,157,157,157,157,157 ;
DB "SRC158  ", 158,158,158,158,158,158,158,158 ;
DB "SRC159  ", 159,159,159,159,159,159,159,159 ;
DB "--IDLE--", 254,254,254,254,254,254,254,254 ;
DB  0FFH

LEV1BAR: ;LEVEL 1 BARRING TABLE
DB 00,07,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ; 1-16
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;17-32
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;33-48
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;49-64
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;65-80
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;81-96
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;97-112
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;113-128
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;129-144
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;145-160

LEV2BAR: ;LEVEL 2 BARRING TABLE
DB 00,00,300,00,00,00,00,00,00,00,00,00,00,00,00,00, ; 1-16
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;17-32
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;33-48
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;49-64
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;65-80
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;81-96
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;97-112
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;113-128
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;129-144
DB 00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;145-160

DATA02: ;GPI Mapping table
DB 000,015,030,045,060,075,090,105,120,135,150,165,180,195,210,225 ; 1-16
DB 240 ;17-17

;SYSTEM SALVO 1, SALVO 1
;                fires 1
SALVO01:
DB 001,001,001, 001,002,001, 001,003,001, 001,001,001, 001,002,001, 
DB 001,003,001, 001,001,001, 
DB 000

;SYSTEM SALVO 2, SALVO 2
;                fires 2
SALVO02:
DB 001,001,002, 
DB 000

;SYSTEM SALVO 3, SALVO 3
;                fires 3
SALVO03:
DB 001,001,003, 
DB 000

;SYSTEM SALVO 4, SALVO 4
;                fires 4
SALVO04:
DB 001,001,001, 
DB 000

;SYSTEM SALVO 5, SALVO 5
;                fires 5
SALVO05:
DB 001,001,002, 
DB 000

;SYSTEM SALVO 6, SALVO 6
;                fires 6
SALVO06:
DB 001,001,003, 
DB 000

;SYSTEM SALVO 7, SALVO 7
;                fires 7
SALVO07:
DB 001,001,001, 
DB 000

;SYSTEM SALVO 8, SALVO 8
;                fires 8
E-SALVOS:
DB  2
DB 001,001,002, 
DB 000

;SYSTEM SALVO 9, SALVO 9
;                fires 9
DB 001,001,003, 
DB 000

MTAB:
; LEVEL MNEMONICS
DB "VID       "
DB "          "
DB "          "
DB "          "
DB "          "
DB "          "
DB "          "
DB "          "
DB  0FFH

; DESTINATION MNEMONICS
DB "MON 0     "
DB "MON 1     "
DB "MON 2     "
DB " DST  004 "
DB " DST  005 "
DB " DST  006 "
DB " DST  007 "
DB " DST  008 "
DB " DST  009 "
DB " DST  010 "
DB " DST  011 "
DB " DST  012 "
DB " DST  013 "
DB " DST  014 "
DB " DST  015 "
DB " DST  016 "
DB " DST  017 "
DB " DST  018 "
DB " DST  019 "
DB " DST  020 "
DB " DST  021 "
DB " DST  022 "
DB " DST  023 "
DB " DST  024 "
DB " DST  025 "
DB " DST  026 "
DB " DST  027 "
DB " DST  028 "
DB " DST  029 "
DB " DST  030 "
DB " DST  031 "
DB " DST  032 "
DB " DST  033 "
DB " DST  034 "
DB " DST  035 "
DB " DST  036 "
DB " DST  037 "
DB " DST  038 "
DB " DST  039 "
DB " DST  040 "
DB " DST  041 "
DB " DST  042 "
DB " DST  043 "
DB " DST  044 "
DB " DST  045 "
DB " DST  046 "
DB " DST  047 "
DB " DST  048 "
DB " DST  049 "
DB " DST  050 "
DB " DST  051 "
DB " DST  052 "
DB " DST  053 "
DB " DST  054 "
DB " DST  055 "
DB " DST  056 "
DB " DST  057 "
DB " DST  058 "
DB " DST  059 "
DB " DST  060 "
DB " DST  061 "
DB " DST  062 "
DB " DST  063 "
DB " DST  064 "
DB " DST  065 "
DB " DST  066 "
DB " DST  067 "
DB " DST  068 "
DB " DST  069 "
DB " DST  070 "
DB " DST  071 "
DB " DST  072 "
DB " DST  073 "
DB " DST  074 "
DB " DST  075 "
DB " DST  076 "
DB " DST  077 "
DB " DST  078 "
DB " DST  079 "
DB " DST  080 "
DB " DST  081 "
DB " DST  082 "
DB " DST  083 "
DB " DST  084 "
DB " DST  085 "
DB " DST  086 "
DB " DST  087 "
DB " DST  088 "
DB " DST  089 "
DB " DST  090 "
DB " DST  091 "
DB " DST  092 "
DB " DST  093 "
DB " DST  094 "
DB " DST  095 "
DB " DST  096 "
DB " DST  097 "
DB " DST  098 "
DB " DST  099 "
DB " DST  100 "
DB " DST  101 "
DB " DST  102 "
DB " DST  103 "
DB " DST  104 "
DB " DST  105 "
DB " DST  106 "
DB " DST  107 "
DB " DST  108 "
DB " DST  109 "
DB " DST  110 "
DB " DST  111 "
DB " DST  112 "
DB " DST  113 "
DB " DST  114 "
DB " DST  115 "
DB " DST  116 "
DB " DST  117 "
DB " DST  118 "
DB " DST  119 "
DB " DST  120 "
DB " DST  121 "
DB " DST  122 "
DB " DST  123 "
DB " DST  124 "
DB " DST  125 "
DB " DST  126 "
DB " DST  127 "
DB " DST  128 "
DB " DST  129 "
DB " DST  130 "
DB " DST  131 "
DB " DST  132 "
DB " DST  133 "
DB " DST  134 "
DB " DST  135 "
DB " DST  136 "
DB " DST  137 "
DB " DST  138 "
DB " DST  139 "
DB " DST  140 "
DB " DST  141 "
DB " DST  142 "
DB " DST  143 "
DB " DST  144 "
DB " DST  145 "
DB " DST  146 "
DB " DST  147 "
DB " DST  148 "
DB " DST  149 "
DB " DST  150 "
DB " DST  151 "
DB " DST  152 "
DB " DST  153 "
DB " DST  154 "
DB " DST  155 "
DB " DST  156 "
DB " DST  157 "
DB " DST  158 "
DB " DST  159 "
DB " DST  160 "
DB  0FFH

; SOURCE MNEMONICS
DB "          "
DB "          "
DB "          "
DB " SRC  004 "
DB " SRC  005 "
DB " SRC  006 "
DB " SRC  007 "
DB " SRC  008 "
DB " SRC  009 "
DB " SRC  010 "
DB " SRC  011 "
DB " SRC  012 "
DB " SRC  013 "
DB " SRC  014 "
DB " SRC  015 "
DB " SRC  016 "
DB " SRC  017 "
DB " SRC  018 "
DB " SRC  019 "
DB " SRC  020 "
DB " SRC  021 "
DB " SRC  022 "
DB " SRC  023 "
DB " SRC  024 "
DB " SRC  025 "
DB " SRC  026 "
DB " SRC  027 "
DB " SRC  028 "
DB " SRC  029 "
DB " SRC  030 "
DB " SRC  031 "
DB " SRC  032 "
DB " SRC  033 "
DB " SRC  034 "
DB " SRC  035 "
DB " SRC  036 "
DB " SRC  037 "
DB " SRC  038 "
DB " SRC  039 "
DB " SRC  040 "
DB " SRC  041 "
DB " SRC  042 "
DB " SRC  043 "
DB " SRC  044 "
DB " SRC  045 "
DB " SRC  046 "
DB " SRC  047 "
DB " SRC  048 "
DB " SRC  049 "
DB " SRC  050 "
DB " SRC  051 "
DB " SRC  052 "
DB " SRC  053 "
DB " SRC  054 "
DB " SRC  055 "
DB " SRC  056 "
DB " SRC  057 "
DB " SRC  058 "
DB " SRC  059 "
DB " SRC  060 "
DB " SRC  061 "
DB " SRC  062 "
DB " SRC  063 "
DB " SRC  064 "
DB " SRC  065 "
DB " SRC  066 "
DB " SRC  067 "
DB " SRC  068 "
DB " SRC  069 "
DB " SRC  070 "
DB " SRC  071 "
DB " SRC  072 "
DB " SRC  073 "
DB " SRC  074 "
DB " SRC  075 "
DB " SRC  076 "
DB " SRC  077 "
DB " SRC  078 "
DB " SRC  079 "
DB " SRC  080 "
DB " SRC  081 "
DB " SRC  082 "
DB " SRC  083 "
DB " SRC  084 "
DB " SRC  085 "
DB " SRC  086 "
DB " SRC  087 "
DB " SRC  088 "
DB " SRC  089 "
DB " SRC  090 "
DB " SRC  091 "
DB " SRC  092 "
DB " SRC  093 "
DB " SRC  094 "
DB " SRC  095 "
DB " SRC  096 "
DB " SRC  097 "
DB " SRC  098 "
DB " SRC  099 "
DB " SRC  100 "
DB " SRC  101 "
DB " SRC  102 "
DB " SRC  103 "
DB " SRC  104 "
DB " SRC  105 "
DB " SRC  106 "
DB " SRC  107 "
DB " SRC  108 "
DB " SRC  109 "
DB " SRC  110 "
DB " SRC  111 "
DB " SRC  112 "
DB " SRC  113 "
DB " SRC  114 "
DB " SRC  115 "
DB " SRC  116 "
DB " SRC  117 "
DB " SRC  118 "
DB " SRC  119 "
DB " SRC  120 "
DB " SRC  121 "
DB " SRC  122 "
DB " SRC  123 "
DB " SRC  124 "
DB " SRC  125 "
DB " SRC  126 "
DB " SRC  127 "
DB " SRC  128 "
DB " SRC  129 "
DB " SRC  130 "
DB " SRC  131 "
DB " SRC  132 "
DB " SRC  133 "
DB " SRC  134 "
DB " SRC  135 "
DB " SRC  136 "
DB " SRC  137 "
DB " SRC  138 "
DB " SRC  139 "
DB " SRC  140 "
DB " SRC  141 "
DB " SRC  142 "
DB " SRC  143 "
DB " SRC  144 "
DB " SRC  145 "
DB " SRC  146 "
DB " SRC  147 "
DB " SRC  148 "
DB " SRC  149 "
DB " SRC  150 "
DB " SRC  151 "
DB " SRC  152 "
DB " SRC  153 "
DB " SRC  154 "
DB " SRC  155 "
DB " SRC  156 "
DB " SRC  157 "
DB " SRC  158 "
DB " SRC  159 "
DB " SRC  160 "
DB  0FFH

; LOCATION    :03
; DESCRIPTION :Main frame
FRM03:
DB  DEVUSE20        ;FRAME USE
DB  01,01,04,01,04  ;LEVEL,DEST RANGE, SRCE RANGE
DB  Brenik         ;PANEL TYPE
DB  03, 02          ;DEFAULT LEVEL, LOCK TYPE
DB  01, 01, 01, 01  ;DEFAULT DESTS
DB  03, 03, 00, 00  ;LEVEL GROUPS
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  1,0,0,0,0,0,0,0,0,0       ;NOT USED
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,DIP-4-INPUT
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,CI-DST,CI-SRC
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "MAIN            @03"     ;PANEL NAME
DB  0FFH                      ;NO DIVISION LIST

; LOCATION    :09
; DESCRIPTION :Main frame
FRM09:
DB  DEVUSE20        ;FRAME USE
DB  00,01,01,01,01  ;LEVEL,DEST RANGE, SRCE RANGE
DB  Brenik         ;PANEL TYPE
DB  03, 02          ;DEFAULT LEVEL, LOCK TYPE
DB  01, 01, 01, 01  ;DEFAULT DESTS
DB  03, 03, 00, 00  ;LEVEL GROUPS
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;DEST ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  01,01,01,00,00,00,00,00,00,00,00,00,00,00,00,00, ;SRCE ENABLES
DB  1,0,0,0,0,0,0,0,0,0       ;NOT USED
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,DIP-4-INPUT
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,CI-DST,CI-SRC
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "MAIN            @09"     ;PANEL NAME
DB  0FFH                      ;NO DIVISION LIST

; LOCATION    :10
; DESCRIPTION :type 47
FRM0A:
DB  DEVUSE47        ;FRAME USE
DB  01,00,00,00,00  ;LEVEL,DEST RANGE, SRCE RANGE
DB  NO_PANEL        ;PANEL TYPE
DB  000H,000H,000H,000H       ;DEFAULT_VREF,VREF2,DEFAULT_AREF,AREF2
DB  000H,000H,000H,000H       ;REF_OUT1-4,REF_OUT5-8,REF_OUT9-12,REF_OUT13-16
DB  000H,000H,000H,000H       ;REF_OUT17-20,REF_OUT21-24,REF_OUT25-28,REF_OUT29-32
DB  000H,000H,000H,000H       ;REF_OUT33-36,REF_OUT37-40,REF_OUT41-44,REF_OUT45-48
DB  000H,000H,000H,000H       ;REF_OUT49-52,REF_OUT53-56,REF_OUT57-60,REF_OUT61-64
DB  000H,000H,000H,000H       ;REF_OUT65-68,REF_OUT69-72,REF_OUT73-76,REF_OUT77-80
DB  000H,000H,000H,000H       ;REF_OUT81-84,REF_OUT85-88,REF_OUT89-92,REF_OUT93-96
DB  000H,000H,000H,000H       ;REF_OUT97-100,REF_OUT101-104,REF_OUT105-108,REF_OUT109-112
DB  000H,000H,000H,000H       ;REF_OUT113-116,REF_OUT117-120,REF_OUT121-124,REF_OUT125-128
DB  000H,000H,000H,000H       ;REF_OUT129-132,REF_OUT133-136,REF_OUT137-140,REF_OUT141-144
DB  000H,000H,000H,000H       ;REF_OUT145-148,REF_OUT149-152,REF_OUT153-156,REF_OUT157-160
DB  000H,000H,000H,000H       ;REF_OUT161-164,REF_OUT165-168,REF_OUT169-172,REF_OUT173-176
DB  000H,000H,000H,000H       ;REF_OUT177-180,REF_OUT181-184,REF_OUT185-188,REF_OUT189-192
DB  000H,000H,000H,000H       ;REF_OUT193-196,REF_OUT197-200,REF_OUT201-204,REF_OUT205-208
DB  000H,000H,000H,000H       ;REF_OUT209-212,REF_OUT213-216,REF_OUT217-220,REF_OUT221-224
DB  000H,000H,000H,000H       ;REF_OUT225-228,REF_OUT229-232,REF_OUT233-236,REF_OUT237-240
DB  000H,000H,000H,000H       ;REF_OUT241-244,REF_OUT245-248,REF_OUT249-252,REF_OUT253-256
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  00,00,00,00,00,00,00,00,00,00       ;SPARE x 10
DB  03                        ;INPUT ON BOOT
DB  04,254,255,00               ;PACKET VER, OP MON, IP MON, FIELD TAKE
DB  00,00,00,01               ;RED CTRL, RED PSU, RED REF, LARGE FRAME
DB  00                        ;SPARE x 1
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,DIP-4-INPUT
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,CI-DST,CI-SRC
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "VELTO           @0A"     ;PANEL NAME
DB  0FFH                      ;NO DIVISION LIST

DB  01,07,01,00		      ;PROTOCOL, BAUD, DATA BITS, STOP BITS
DB  00,00,00,00		      ;PARITY, SPAREx3
DB  00,00,00,00,00		;SPAREx5
DB  01,07,01,00		      ;PROTOCOL, BAUD, DATA BITS, STOP BITS
DB  00,00,00,00		      ;PARITY, SPAREx3
DB  00,00,00,00,00		;SPAREx5
DB  01,00,17,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a1,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a2,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a3,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a4,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a5,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a6,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a7,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a8,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  00,0f,a9,01		      ;PROTOCOL, UPPER PORT, LOWER PORT, CLIENT/SERVER
DB  00,00,00,00		      ;IP ADDRESS 1 B1,2,3,4
DB  00,00,00,00		      ;IP ADDRESS 2 B1,2,3,4
DB  0a			      ;INSTANCES
DB  00,00,00,00,00,00,00,00   ;EXTRAS 1-8
DB  00,00,00,00,00,00,00,00   ;EXTRAS 9-16
DB  00			      ;CONTROLLING
DB  1f4,20		      ;VAR_DELAY REFX
DB  03		      ;CLOCK_RATE
DB  81,01		      ;SLOT_USED, CARD TYPE
DB  00, 000, 400		      ;AUDIO I/P-1
DB  20, 000, 400		      ;AUDIO I/P-2
DB  00, 000, 400		      ;AUDIO I/P-3
DB  00, 000, 400		      ;AUDIO I/P-4
DB  00, 000, 400		      ;AUDIO I/P-5
DB  00, 000, 400		      ;AUDIO I/P-6
DB  00, 000, 400		      ;AUDIO I/P-7
DB  00, 000, 400		      ;AUDIO I/P-8
DB  00, 000, 400		      ;AUDIO I/P-9
DB  00, 000, 400		      ;AUDIO I/P-10
DB  00, 000, 400		      ;AUDIO I/P-11
DB  00, 000, 400		      ;AUDIO I/P-12
DB  00, 000, 400		      ;AUDIO I/P-13
DB  00, 000, 400		      ;AUDIO I/P-14
DB  00, 000, 400		      ;AUDIO I/P-15
DB  00, 000, 400		      ;AUDIO I/P-16
DB  00, 000, 400		      ;AUDIO I/P-17
DB  00, 000, 400		      ;AUDIO I/P-18
DB  00, 000, 400		      ;AUDIO I/P-19
DB  00, 000, 400		      ;AUDIO I/P-20
DB  00, 000, 400		      ;AUDIO I/P-21
DB  00, 000, 400		      ;AUDIO I/P-22
DB  00, 000, 400		      ;AUDIO I/P-23
DB  00, 000, 400		      ;AUDIO I/P-24
DB  00, 000, 400		      ;AUDIO I/P-25
DB  00, 000, 400		      ;AUDIO I/P-26
DB  00, 000, 400		      ;AUDIO I/P-27
DB  00, 000, 400		      ;AUDIO I/P-28
DB  00, 000, 400		      ;AUDIO I/P-29
DB  00, 000, 400		      ;AUDIO I/P-30
DB  00, 000, 400		      ;AUDIO I/P-31
DB  00, 000, 400		      ;AUDIO I/P-32
DB  00, 000, 400		      ;AUDIO I/P-33
DB  00, 000, 400		      ;AUDIO I/P-34
DB  00, 000, 400		      ;AUDIO I/P-35
DB  00, 000, 400		      ;AUDIO I/P-36
DB  00, 000, 400		      ;AUDIO I/P-37
DB  00, 000, 400		      ;AUDIO I/P-38
DB  00, 000, 400		      ;AUDIO I/P-39
DB  00, 000, 400		      ;AUDIO I/P-40
DB  00, 000, 400		      ;AUDIO I/P-41
DB  00, 000, 400		      ;AUDIO I/P-42
DB  00, 000, 400		      ;AUDIO I/P-43
DB  00, 000, 400		      ;AUDIO I/P-44
DB  00, 000, 400		      ;AUDIO I/P-45
DB  00, 000, 400		      ;AUDIO I/P-46
DB  00, 000, 400		      ;AUDIO I/P-47
DB  00, 000, 400		      ;AUDIO I/P-48
DB  00, 000, 400		      ;AUDIO I/P-49
DB  00, 000, 400		      ;AUDIO I/P-50
DB  00, 000, 400		      ;AUDIO I/P-51
DB  00, 000, 400		      ;AUDIO I/P-52
DB  00, 000, 400		      ;AUDIO I/P-53
DB  00, 000, 400		      ;AUDIO I/P-54
DB  00, 000, 400		      ;AUDIO I/P-55
DB  00, 000, 400		      ;AUDIO I/P-56
DB  00, 000, 400		      ;AUDIO I/P-57
DB  00, 000, 400		      ;AUDIO I/P-58
DB  00, 000, 400		      ;AUDIO I/P-59
DB  00, 000, 400		      ;AUDIO I/P-60
DB  00, 000, 400		      ;AUDIO I/P-61
DB  00, 000, 400		      ;AUDIO I/P-62
DB  00, 000, 400		      ;AUDIO I/P-63
DB  00, 000, 400		      ;AUDIO I/P-64
DB  00, 000, 400		      ;AUDIO I/P-65
DB  00, 000, 400		      ;AUDIO I/P-66
DB  00, 000, 400		      ;AUDIO I/P-67
DB  00, 000, 400		      ;AUDIO I/P-68
DB  00, 000, 400		      ;AUDIO I/P-69
DB  00, 000, 400		      ;AUDIO I/P-70
DB  00, 000, 400		      ;AUDIO I/P-71
DB  00, 000, 400		      ;AUDIO I/P-72
DB  00, 000, 400		      ;AUDIO I/P-73
DB  00, 000, 400		      ;AUDIO I/P-74
DB  00, 000, 400		      ;AUDIO I/P-75
DB  00, 000, 400		      ;AUDIO I/P-76
DB  00, 000, 400		      ;AUDIO I/P-77
DB  00, 000, 400		      ;AUDIO I/P-78
DB  00, 000, 400		      ;AUDIO I/P-79
DB  00, 000, 400		      ;AUDIO I/P-80
DB  00, 000, 400		      ;AUDIO I/P-81
DB  00, 000, 400		      ;AUDIO I/P-82
DB  00, 000, 400		      ;AUDIO I/P-83
DB  00, 000, 400		      ;AUDIO I/P-84
DB  00, 000, 400		      ;AUDIO I/P-85
DB  00, 000, 400		      ;AUDIO I/P-86
DB  00, 000, 400		      ;AUDIO I/P-87
DB  00, 000, 400		      ;AUDIO I/P-88
DB  00, 000, 400		      ;AUDIO I/P-89
DB  00, 000, 400		      ;AUDIO I/P-90
DB  00, 000, 400		      ;AUDIO I/P-91
DB  00, 000, 400		      ;AUDIO I/P-92
DB  00, 000, 400		      ;AUDIO I/P-93
DB  00, 000, 400		      ;AUDIO I/P-94
DB  00, 000, 400		      ;AUDIO I/P-95
DB  00, 000, 400		      ;AUDIO I/P-96
DB  00, 000, 400		      ;AUDIO I/P-97
DB  00, 000, 400		      ;AUDIO I/P-98
DB  00, 000, 400		      ;AUDIO I/P-99
DB  00, 000, 400		      ;AUDIO I/P-100
DB  00, 000, 400		      ;AUDIO I/P-101
DB  00, 000, 400		      ;AUDIO I/P-102
DB  00, 000, 400		      ;AUDIO I/P-103
DB  00, 000, 400		      ;AUDIO I/P-104
DB  00, 000, 400		      ;AUDIO I/P-105
DB  00, 000, 400		      ;AUDIO I/P-106
DB  00, 000, 400		      ;AUDIO I/P-107
DB  00, 000, 400		      ;AUDIO I/P-108
DB  00, 000, 400		      ;AUDIO I/P-109
DB  00, 000, 400		      ;AUDIO I/P-110
DB  00, 000, 400		      ;AUDIO I/P-111
DB  00, 000, 400		      ;AUDIO I/P-112
DB  00, 000, 400		      ;AUDIO I/P-113
DB  00, 000, 400		      ;AUDIO I/P-114
DB  00, 000, 400		      ;AUDIO I/P-115
DB  00, 000, 400		      ;AUDIO I/P-116
DB  00, 000, 400		      ;AUDIO I/P-117
DB  00, 000, 400		      ;AUDIO I/P-118
DB  00, 000, 400		      ;AUDIO I/P-119
DB  00, 000, 400		      ;AUDIO I/P-120
DB  00, 000, 400		      ;AUDIO I/P-121
DB  00, 000, 400		      ;AUDIO I/P-122
DB  00, 000, 400		      ;AUDIO I/P-123
DB  00, 000, 400		      ;AUDIO I/P-124
DB  00, 000, 400		      ;AUDIO I/P-125
DB  00, 000, 400		      ;AUDIO I/P-126
DB  00, 000, 400		      ;AUDIO I/P-127
DB  00, 000, 400		      ;AUDIO I/P-128
DB  00, 000, 000		      ;AUDIO O/P-1
DB  00, 000, 000		      ;AUDIO O/P-2
DB  00, 000, 000		      ;AUDIO O/P-3
DB  00, 000, 000		      ;AUDIO O/P-4
DB  00, 000, 000		      ;AUDIO O/P-5
DB  00, 000, 000		      ;AUDIO O/P-6
DB  00, 000, 000		      ;AUDIO O/P-7
DB  00, 000, 000		      ;AUDIO O/P-8
DB  00, 000, 000		      ;AUDIO O/P-9
DB  00, 000, 000		      ;AUDIO O/P-10
DB  00, 000, 000		      ;AUDIO O/P-11
DB  00, 000, 000		      ;AUDIO O/P-12
DB  00, 000, 000		      ;AUDIO O/P-13
DB  00, 000, 000		      ;AUDIO O/P-14
DB  00, 000, 000		      ;AUDIO O/P-15
DB  00, 000, 000		      ;AUDIO O/P-16
DB  00, 000, 000		      ;AUDIO O/P-17
DB  00, 000, 000		      ;AUDIO O/P-18
DB  00, 000, 000		      ;AUDIO O/P-19
DB  00, 000, 000		      ;AUDIO O/P-20
DB  00, 000, 000		      ;AUDIO O/P-21
DB  00, 000, 000		      ;AUDIO O/P-22
DB  00, 000, 000		      ;AUDIO O/P-23
DB  00, 000, 000		      ;AUDIO O/P-24
DB  00, 000, 000		      ;AUDIO O/P-25
DB  00, 000, 000		      ;AUDIO O/P-26
DB  00, 000, 000		      ;AUDIO O/P-27
DB  00, 000, 000		      ;AUDIO O/P-28
DB  00, 000, 000		      ;AUDIO O/P-29
DB  00, 000, 000		      ;AUDIO O/P-30
DB  00, 000, 000		      ;AUDIO O/P-31
DB  00, 000, 000		      ;AUDIO O/P-32
DB  00, 000, 000		      ;AUDIO O/P-33
DB  00, 000, 000		      ;AUDIO O/P-34
DB  00, 000, 000		      ;AUDIO O/P-35
DB  00, 000, 000		      ;AUDIO O/P-36
DB  00, 000, 000		      ;AUDIO O/P-37
DB  00, 000, 000		      ;AUDIO O/P-38
DB  00, 000, 000		      ;AUDIO O/P-39
DB  00, 000, 000		      ;AUDIO O/P-40
DB  00, 000, 000		      ;AUDIO O/P-41
DB  00, 000, 000		      ;AUDIO O/P-42
DB  00, 000, 000		      ;AUDIO O/P-43
DB  00, 000, 000		      ;AUDIO O/P-44
DB  00, 000, 000		      ;AUDIO O/P-45
DB  00, 000, 000		      ;AUDIO O/P-46
DB  00, 000, 000		      ;AUDIO O/P-47
DB  00, 000, 000		      ;AUDIO O/P-48
DB  00, 000, 000		      ;AUDIO O/P-49
DB  00, 000, 000		      ;AUDIO O/P-50
DB  00, 000, 000		      ;AUDIO O/P-51
DB  00, 000, 000		      ;AUDIO O/P-52
DB  00, 000, 000		      ;AUDIO O/P-53
DB  00, 000, 000		      ;AUDIO O/P-54
DB  00, 000, 000		      ;AUDIO O/P-55
DB  00, 000, 000		      ;AUDIO O/P-56
DB  00, 000, 000		      ;AUDIO O/P-57
DB  00, 000, 000		      ;AUDIO O/P-58
DB  00, 000, 000		      ;AUDIO O/P-59
DB  00, 000, 000		      ;AUDIO O/P-60
DB  00, 000, 000		      ;AUDIO O/P-61
DB  00, 000, 000		      ;AUDIO O/P-62
DB  00, 000, 000		      ;AUDIO O/P-63
DB  00, 000, 000		      ;AUDIO O/P-64
DB  00, 000, 000		      ;AUDIO O/P-65
DB  00, 000, 000		      ;AUDIO O/P-66
DB  00, 000, 000		      ;AUDIO O/P-67
DB  00, 000, 000		      ;AUDIO O/P-68
DB  00, 000, 000		      ;AUDIO O/P-69
DB  00, 000, 000		      ;AUDIO O/P-70
DB  00, 000, 000		      ;AUDIO O/P-71
DB  00, 000, 000		      ;AUDIO O/P-72
DB  00, 000, 000		      ;AUDIO O/P-73
DB  00, 000, 000		      ;AUDIO O/P-74
DB  00, 000, 000		      ;AUDIO O/P-75
DB  00, 000, 000		      ;AUDIO O/P-76
DB  00, 000, 000		      ;AUDIO O/P-77
DB  00, 000, 000		      ;AUDIO O/P-78
DB  00, 000, 000		      ;AUDIO O/P-79
DB  00, 000, 000		      ;AUDIO O/P-80
DB  00, 000, 000		      ;AUDIO O/P-81
DB  00, 000, 000		      ;AUDIO O/P-82
DB  00, 000, 000		      ;AUDIO O/P-83
DB  00, 000, 000		      ;AUDIO O/P-84
DB  00, 000, 000		      ;AUDIO O/P-85
DB  00, 000, 000		      ;AUDIO O/P-86
DB  00, 000, 000		      ;AUDIO O/P-87
DB  00, 000, 000		      ;AUDIO O/P-88
DB  00, 000, 000		      ;AUDIO O/P-89
DB  00, 000, 000		      ;AUDIO O/P-90
DB  00, 000, 000		      ;AUDIO O/P-91
DB  00, 000, 000		      ;AUDIO O/P-92
DB  00, 000, 000		      ;AUDIO O/P-93
DB  00, 000, 000		      ;AUDIO O/P-94
DB  00, 000, 000		      ;AUDIO O/P-95
DB  00, 000, 000		      ;AUDIO O/P-96
DB  00, 000, 000		      ;AUDIO O/P-97
DB  00, 000, 000		      ;AUDIO O/P-98
DB  00, 000, 000		      ;AUDIO O/P-99
DB  00, 000, 000		      ;AUDIO O/P-100
DB  00, 000, 000		      ;AUDIO O/P-101
DB  00, 000, 000		      ;AUDIO O/P-102
DB  00, 000, 000		      ;AUDIO O/P-103
DB  00, 000, 000		      ;AUDIO O/P-104
DB  00, 000, 000		      ;AUDIO O/P-105
DB  00, 000, 000		      ;AUDIO O/P-106
DB  00, 000, 000		      ;AUDIO O/P-107
DB  00, 000, 000		      ;AUDIO O/P-108
DB  00, 000, 000		      ;AUDIO O/P-109
DB  00, 000, 000		      ;AUDIO O/P-110
DB  00, 000, 000		      ;AUDIO O/P-111
DB  00, 000, 000		      ;AUDIO O/P-112
DB  00, 000, 000		      ;AUDIO O/P-113
DB  00, 000, 000		      ;AUDIO O/P-114
DB  00, 000, 000		      ;AUDIO O/P-115
DB  00, 000, 000		      ;AUDIO O/P-116
DB  00, 000, 000		      ;AUDIO O/P-117
DB  00, 000, 000		      ;AUDIO O/P-118
DB  00, 000, 000		      ;AUDIO O/P-119
DB  00, 000, 000		      ;AUDIO O/P-120
DB  00, 000, 000		      ;AUDIO O/P-121
DB  00, 000, 000		      ;AUDIO O/P-122
DB  00, 000, 000		      ;AUDIO O/P-123
DB  00, 000, 000		      ;AUDIO O/P-124
DB  00, 000, 000		      ;AUDIO O/P-125
DB  00, 000, 000		      ;AUDIO O/P-126
DB  00, 000, 000		      ;AUDIO O/P-127
DB  00, 000, 000		      ;AUDIO O/P-128
; LOCATION    :11
; DESCRIPTION :type 52
FRM0B:
DB  DEVUSE52        ;FRAME USE
DB  01,00,00,00,00  ;LEVEL,DEST RANGE, SRCE RANGE
DB  03,00,00,00,00,00,00,00,  ;DEFAULT LEVEL
DB  01,01,01,01,01,01,01,01,  ;DEFAULT DEST

DB  20,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 21,		;KEY TYPES
DB  00,00,00,00, 00,00,00,00, 00,00,00,00,      00, 09,

DB  02,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 01,		;KEY NUMBERS
DB  00,00,00,00, 00,00,00,00, 00,00,00,00,      00, 00,

DB  01,03,01 03               ;DEST MIN/MAX, SRCE MIN/MAX
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,DIP-4-INPUT
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,CI-DST,CI-SRC
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "IVFRAME         @0B"     ;PANEL NAME
DB  0FFH                      ;NO DIVISION LIST

; LOCATION    :12
; DESCRIPTION :type 10
FRM0C:
DB  DEVUSE10        ;FRAME USE
DB  NULL            ;PANEL TYPE
DB  01              ;LEVEL TO FOLLOW
DB  05,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES
DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES
DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES
DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;INPUT TALLIES
DB  01,02,03,04,              ;OUTPUT TALLY PORT TYPE
DB  07,00,00,00,00,00,00,00,  ;OUTPUT TALLIES
DB  00,00,00,00,00,00,00,09,  ;OUTPUT TALLIES
DB  00,00,00,00,00,00,00,00,  ;OUTPUT TALLIES
DB  00,00,00,00,00,00,00,00,  ;OUTPUT TALLIES
DB  007H,001H,000H,003H       ;BAUD,BITS,PARITY,DIP-4-INPUT
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "T10KEYS         @0C"     ;PANEL NAME

; LOCATION    :05
; DESCRIPTION :Desk panel
PAN05:
DB  DEVUSE29                  ;PANEL USE
DB  Kemrow                    ;PANEL TYPE
DB  00,00,00,00,00,00,00,00,  ;DEFAULT LEVEL
DB  01,01,01,01,01,01,01,01,  ;DEFAULT DEST

DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;KEY USE
DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,

DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00, ;KEY NUMBER
DB  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,

DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,SPARE
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "DESK            @05"     ;PANEL NAME

; LOCATION    :20
; DESCRIPTION :Jastel panel
PAN14:
DB  PANEL                     ;PANEL USE
DB  Jastel                    ;PANEL TYPE
DB  01,02,03,04,05,           ;DEFAULT LEVEL
DB  01,02,03,01,02,           ;DEFAULT DEST

DB  00,00,00,00,00,00,        ;KEY USE
DB  34,02,00,
DB  00,00,00,
DB  00,00,00,00,00,
DB  00,00,00,00,00,
DB  00,00,00,00,00,
DB  00,00,00,00,00,

DB  255,16,'CAM 1 ','      ', ;NAME FOR FIRST PRESS
DB  '      ','      ','      ',
DB  '      ','      ','      ','      ','      ',
DB  '      ','      ','      ','      ','      ',
DB  '      ','      ','      ','      ','      ',
DB  '      ','      ','      ','      ','      ',

DB  000, 'A', 000,            ;NUMBER FOR SECOND PRESS
DB  000, 000, 000, 
DB  000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 

DB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX
DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL
DB  00,01                     ;JOYSTICK LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,001H       ;BAUD,BITS,PARITY,SPARE
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "Jastel          @14"     ;PANEL NAME

; LOCATION    :21
; DESCRIPTION :Tevrin panel
PAN15:
DB  PANEL                     ;PANEL USE
DB  TevrinA                   ;PANEL TYPE
DB  01,02,03,04,05,06,07,08,  ;DEFAULT LEVEL
DB  01,02,03,01,02,03,01,02,  ;DEFAULT DEST

DB  37,00,00,        ;KEY USE
DB  00,00,00,
DB  00,00,00,
DB  00,00,00,
DB  00,05,00,00,
DB  00,00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,

;NAME FOR FIRST PRESS
DB  01,02,03,'        ','        ',        ;KEY USE
DB  '        ','        ','        ',
DB  '        ','        ','        ',
DB  '        ','        ','        ',
DB  '        ','VTR     ','        ','        ',
DB  '        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',

;CHARACTER FOR SECOND PRESS
DB  000, 000, 000,         ;KEY USE
DB  000, 000, 000, 
DB  000, 000, 000, 
DB  000, 000, 000, 
DB  000, '7', 000, 000, 
DB  000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 

DB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX
DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL
DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,000H       ;BAUD,BITS,PARITY,PROTOCOL
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "Tevrin          @15"     ;PANEL NAME

; LOCATION    :22
; DESCRIPTION :Ivrel panel
PAN16:
DB  PANEL                     ;PANEL USE
DB  Ivrel                     ;PANEL TYPE
DB  01,02,03,04,05,06,07,08,  ;DEFAULT LEVEL
DB  01,02,03,01,02,03,01,02,  ;DEFAULT DEST

DB  20,00,00,00, 00,00,00,00, 00,00,00,00,  00, 00, 00,		;KEY TYPES
DB  00,00,00,00, 00,00,00,00, 00,00,00,00,      00, 21,

DB  05,01,01,01, 01,01,01,01, 01,01,01,01,  01, 01, 01,		;KEY NUMBERS
DB  01,01,01,01, 01,01,01,01, 01,01,01,01,      01, 02,

DB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX
DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL
DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,000H       ;BAUD,BITS,PARITY,PROTOCOL
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "Ivrel           @16"     ;PANEL NAME

; LOCATION    :24
; DESCRIPTION :Tamsel panel
PAN18:
DB  DEVUSE26                  ;PANEL USE
DB  Tamsel                    ;PANEL TYPE
DB  001,002,003,004,005,006,007,008,  ;DEFAULT LEVEL (if Tolmer system version, then default levels '6-8' are default level '5'
DB  001,002,003,001,002,003,001,002,  ;DEFAULT DEST
DB  014,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY USE

DB  001,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER
DB  000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000, ;KEY NUMBER

DB  00,00,00,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,00,00,00,00,

DB  01,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,00,00,

DB  'CAM       ','          ','          ','          ','          ','          ','          ','          ','          ','          ',
DB  '          ','          ','          ','          ','          ','          ','          ','          ','          ','          ',
DB  '          ','          ','          ','          ','          ','          ','          ','          ','          ','          ',
DB  '          ','          ','          ','          ','          ','          ','          ','          ','          ','          ',
DB  '          ','          ','          ','          ','          ','          ','          ','          ','          ','          ',
DB  '          ','          ','          ','          ','          ','          ','          ','          ','          ','          ',

DB    1,  0,  0,  0,  0,  0,  0,  0,  0,  0,
DB    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
DB    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
DB    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
DB    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
DB    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,

DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,000H       ;BAUD,BITS,PARITY,PROTOCOL
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "Tamsel          @18"     ;PANEL NAME

; LOCATION    :25
; DESCRIPTION :JastelA panel
PAN19:
DB  PANEL                     ;PANEL USE
DB  JastelA                   ;PANEL TYPE
DB  01,02,03,04,05,           ;DEFAULT LEVEL
DB  01,02,03,01,02,           ;DEFAULT DEST

DB  35,00,00,00,00,00,        ;KEY USE
DB  00,00,00,
DB  00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,
DB  00,00,00,00,00,00,

DB  10,11,'        ','        ','        ','        ','        ',        ;NAME FOR FIRST PRESS
DB  '        ','        ','        ',
DB  '        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',

DB  000, 000, 000, 000, 000, 000,         ;NUMBER FOR SECOND PRESS
DB  000, 000, 000, 
DB  000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 

DB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX
DB  30,04                     ;SLEEP, BRIGHTNESS
DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL
DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,000H       ;BAUD,BITS,PARITY,PROTOCOL
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "JastelA         @19"     ;PANEL NAME

; LOCATION    :26
; DESCRIPTION :Nestra panel
PAN1A:
DB  PANEL                     ;PANEL USE
DB  Nestra                    ;PANEL TYPE
DB  01                        ;DEFAULT LEVEL
DB  01                        ;DEFAULT DEST

DB  00,00,00,00,00,00,00,00,              ;KEY USE
DB  00,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,00,00,
DB  00,00,00,00,00,00,33,

;NAME FOR FIRST PRESS
DB  '        ','        ','        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ','        ','        ',
DB  '        ','        ','        ','        ','        ','        ',05,

;CHARACTER FOR SECOND PRESS
DB  000, 000, 000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 000, 000, 
DB  000, 000, 000, 000, 000, 000, 000, 

DB  01,01,01 01               ;DEST MIN/MAX, SRCE MIN/MAX
DB  000                       ;PREV BUS: 0=NONE,n=BUS,255=ALL
DB  00,00,01                  ;JOYSTICK TYPE, LEVEL, DEST
DB  01,01,01,01,01,01,01,01,  ;JOYSTICK SOURCES
DB  007H,001H,000H,000H       ;BAUD,BITS,PARITY,PROTOCOL
DB  0FFH,000H,000H,000H       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "Nestra          @1A"     ;PANEL NAME

; LOCATION    :06
; DESCRIPTION :Tally outputs
INT06:
DB  PANEL                     ;FRAME USE
DB  DUMB                      ;PANEL TYPE
DB  04,01,02,02,03,03,01,01,  ;PANEL NUMBERS FOR EACH PORT
DB  DST16,SRC16,*****,TALLY,  ;KEY TYPE FOR EACH PORT
DB  SRC8 ,JOYS1,20   ,DLOOK,
DB  00,00,00,00,00,00,00,00,  ;DEST CHECK FOR EACH PANEL (N=PORT)
DB  00,00,00,00,00,00,00,00,  ;DEFAULT LEVEL
DB  01,01,01,01,01,01,01,01,  ;DEFAULT DEST
DB  03,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-2 PIN MAP
DB  00,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-1 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-4 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-3 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-6 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-5 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-8 PIN MAP
DB  01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,  ;PORT-7 PIN MAP
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  0FFH,0FFH,0FFH,0FFH       ;SPARE,SPARE,SPARE,SPARE
DB  "Yarrel status      "     ;STATUS DISPLAY HEADER
DB  "GPIO            @06"     ;PANEL NAME

XTAB:                  ;XTAB START
DB  0F1H, 01           ;LEVEL 2
DB  0F2H, 00           ; DEST  1 : DST0
DB  0F3H, 003H,  0,  0 ;  SRCE  1 : SRC0
DB  0F3H, 090H,  0,  0 ;  SRCE  2 : SRC1
DB  0F3H, 003H,  0,  2 ;  SRCE  3 : SRC2
DB  0F2H, 01           ; DEST  2 : DST1
DB  0F3H, 003H,  1,  0 ;  SRCE  1 : SRC0
DB  0F3H, 003H,  1,  1 ;  SRCE  2 : SRC1
DB  0F3H, 003H,  1,  2 ;  SRCE  3 : SRC2
DB  0F2H, 02           ; DEST  3 : DST2
DB  0F3H, 003H,  2,  0 ;  SRCE  1 : SRC0
DB  0F3H, 003H,  2,  1 ;  SRCE  2 : SRC1
DB  0F3H, 003H,  2,  2 ;  SRCE  3 : SRC2
DB  0F1H, 00           ;LEVEL 1 : VIDEO
DB  0F2H, 001          ; DEST  2 : DST1
DB  0F3H, 001H,254,  1 ;  SRCE 1 tie
DB        001H,  1,  2
DB  0F3H, 003H,  1,  1 ;  SRCE  2 : SRC1
DB  0F3H, 003H,  1,  2 ;  SRCE  3 : SRC2
DB  0FFH               ;XTAB END

******** SPECIAL ROUTE MAPPING ********

Special Route Map:                  ;START
DB  0F1H, 00           ;LEVEL 1 : VIDEO
DB  0F2H, 001          ; DEST  2 : DST1
DB  0F3H, 090H,  0,  0 ;  SRCE  1 : SRC0
DB  0F2H, 002          ; DEST  3 : DST2
DB  0F3H, 1, :			;SRCE 2:SRC1 Title:pair
DB	  1,  2,  1 
DB  0F1H, 01           ;LEVEL 2 : AUDIO
DB  0F2H, 002          ; DEST  3 : DST2
DB  0F3H, 1, :			;SRCE 2:SRC1 Title:pair
DB	  1,  2,  1 
DB  0FFH               ;SPECIAL ROUTE MAP END

