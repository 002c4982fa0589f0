-- Texts and messages of the expense statistics windows. A number another
-- area seeds already keeps its text: each row goes in only when its
-- number is free.

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1023, '选择科目' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1023);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1024, '职员费用统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1024);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1214, '科目费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1214);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1215, '部门费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1215);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1216, '职员费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1216);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1245, '年度费用统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1245);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1250, '费用统计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1250);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1266, '合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1266);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1276, '合计' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1276);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1380, '年度费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1380);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1438, '职员名称' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1438);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1439, '职员编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1439);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1442, '科目编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1442);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1443, '科目全名' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1443);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1444, '部门编号' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1444);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1445, '部门名称' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1445);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1605, '科目年度费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1605);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1606, '职员年度费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1606);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1607, '部门年度费用' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1607);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2515, '部门' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2515);

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2147, '请先选择会计科目！', 'LANG_MSG_MESSAGE2147' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2147);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2166, '所选科目不是费用科目，请重新选择！', 'LANG_MSG_MESSAGE2166' WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2166);
