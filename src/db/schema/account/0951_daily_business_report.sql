-- The goods lines of the daily business report that the operators keep:
-- a goods with the kind of its line (0 its purchases, 1 its sales).
CREATE TABLE Xb_saledaybb (
    scid   VARCHAR(50) NOT NULL,
    issale INTEGER     NOT NULL,
    PRIMARY KEY (scid, issale)
);

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1354, '进货商品' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1354);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1355, '销售商品' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1355);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1361, '商品经营日报表' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1361);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2005, '%s成功！', 'LANG_MSG_MESSAGE2005' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2005);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8023, '该商品已在报表中！', 'LANG_MSG_MESSAGE8023' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8023);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8024, '请选择一个具体的商品！', 'LANG_MSG_MESSAGE8024' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8024);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 8025, '报表中没有该商品！', 'LANG_MSG_MESSAGE8025' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 8025);
