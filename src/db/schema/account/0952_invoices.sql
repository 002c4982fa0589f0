-- Who invoiced a posted bill (dj_jlid 0) or one of its goods rows, when,
-- and the amount invoiced of the whole bill (a row's own amount stays in
-- dly.KP_total).
CREATE TABLE Xb_kpgl (
    dcode    BIGINT      NOT NULL,
    dj_jlid  BIGINT      NOT NULL DEFAULT 0,
    kp_total BIGINT      NOT NULL DEFAULT 0,
    zcid     VARCHAR(25) NOT NULL DEFAULT '',
    kp_date  VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (dcode, dj_jlid)
);

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1270, '全部单据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1270);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1271, '已全部开票' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1271);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1272, '未开票' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1272);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1273, '部分开票' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1273);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2816, '未全部开票' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2816);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1002, '开单日期' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1002);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1277, '已开票金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1277);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1275, '查看单据' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1275);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1386, '修改开票金额' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1386);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3487, '开票日期' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3487);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3488, '开票人' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3488);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3489, '开票金额不能小于零，也不能大于单据金额！' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3489);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3490, '没有这张单据或这一行，或它已被红冲！' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3490);
